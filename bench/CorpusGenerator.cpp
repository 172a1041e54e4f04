/*
 * Generates a corpus of deposition and hearing transcripts as paginated text files, drawn from a
 * seeded TRandom. Alongside them it writes a tab-separated table of every page line and an index
 * that a later run checks before reusing the corpus. The constructor builds a ranked vocabulary
 * and its Zipf cumulative weights. Word samples from that vocabulary, from the transcript's topics
 * or from special tokens, and Sentence joins the words. MakePages lays out the caption,
 * appearances, testimony and certificate as page lines. Generate plans each transcript, writes it,
 * and records it in the index.
 */
#include "bench/CorpusGenerator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace lintara::bench {

// Adds a fixed increment to the state and scrambles the sum with shift-xor and multiply steps. The
// state alone decides the sequence.
uint64_t TRandom::Next()
{
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits and scales them by 2^-53, giving a double in [0, 1).
double TRandom::Unit()
{
    return double(Next() >> 11) * (1.0 / 9007199254740992.0);
}

// Both ends are inclusive: Range(1, 6) takes Next() % 6 and adds 1. hi must be at least lo.
int TRandom::Range(int lo, int hi)
{
    return lo + int(Next() % uint64_t(hi - lo + 1));
}

namespace {

// Splits on a single separator and keeps any empty pieces between adjacent separators. It is used
// for question stems that contain spaces.
std::vector<std::string> SplitAt(char sep, const char *text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string w;
    while (std::getline(in, w, sep))
        out.push_back(w);
    return out;
}

// Splits on any whitespace, so the multi-line raw string lists become word lists with no empty
// entries.
std::vector<std::string> Split(const char *text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// Common English in rough order of frequency, then the words of testimony.
const char *kHeadWords = R"(
the of and to a in that i it you was is he for on with as be at this not have
but by from they we his or had are an she her were there said all one would what
so do if their been no when who my about out up will can more him them me like
just know which then could time into did some your get our now only think yes other
see well also any how two because over back after first even these new way right
here day where go going very year years people work make want those long come sure
through much three again before between never still place part made same another
last office company morning night week month told asked called remember recall
correct understand testimony deposition exhibit document page line question answer
counsel attorney witness record court plaintiff defendant case lawsuit claim
complaint agreement contract letter email phone meeting report notes copy signed
date number name address business manager driver customer delivery order load
trailer route schedule dispatch dispatcher supervisor employee employer owner
president vice department person somebody someone anybody everything nothing
something anything thing things look looked saw seen heard talked spoke wrote sent
received gave given took taken left went came started stopped finished happened
happen believe thought felt knew understood meant mean means point time times
minute minutes hour hours day days weeks months before earlier later afterwards
around approximately about maybe probably certainly exactly generally usually
always sometimes often once twice whether either neither every each few several
many most least less more enough little big small large full empty early late
next previous following prior same different other another certain particular
specific general usual normal regular standard proper improper good bad better
worse best worst high low higher lower hot warm cool dry wet open closed damaged
broken missing late delayed rejected accepted paid unpaid owed charged billed
refund credit payment price cost costs amount total value loss damages fee fees
rate rates percent dollars cents money check bank account file files folder box
boxes carton cartons crate crates pallet pallets container containers product
products goods item items unit units sample samples condition conditions quality
grade problem problems issue issues concern concerns complaint complaints mistake
error fault responsibility responsible liable policy procedure procedures practice
training manual rule rules requirement requirements standard standards log logs
entry entries form forms receipt receipts copy copies original draft version
signature initials stamp photograph photographs picture pictures video camera
computer system screen printout print printed paper papers binder notebook desk
table room building yard lot gate door road highway street interstate mile miles
north south east west city town county state country area location site facility
plant shop store market buyer seller vendor supplier carrier shipper broker
consignee receiver agent representative team crew staff partner partners family
wife husband son daughter father mother brother sister friend neighbor doctor
lawyer judge jury reporter clerk bailiff officer deputy police trooper inspector
insurance insurer adjustment estimate estimates invoice invoices shipment shipments
load loads trip trips run runs stop stops pickup dropoff arrival departure transit
temperature temperatures degree degrees reading readings gauge display setting
settings alarm alarms light lights switch button cable hose door doors seal seals
lock locks key keys tire tires brake brakes engine fuel tank battery mechanic
repair repairs maintenance service checkup inspection inspections accident
incident event events weather rain snow ice wind storm heat summer winter spring
fall january february march april may june july august september october november
december monday tuesday wednesday thursday friday saturday sunday today yesterday
tomorrow noon midnight evening afternoon weekend holiday shift shifts break lunch
dinner coffee water food fruit boxes cases cartons truckload shortage overage
damage claim claims notice notified notify contacted contact reached returned
called phoned texted emailed faxed mailed delivered shipped loaded unloaded
stacked wrapped covered checked measured recorded logged noted wrote marked
initialed signed approved rejected refused accepted agreed disagreed denied admitted
explained described mentioned discussed reviewed read prepared created kept stored
moved handled carried pulled pushed drove parked waited arrived departed left
returned stayed slept woke opened closed turned started shut set reset changed
fixed replaced ordered requested demanded offered paid owed charged sued settled
able above across act action actually add added address again age ago ahead air
allow almost alone along already although among answer anyone anyway apart appear
appeared apply area arm arrange attention available avoid away became become
begin behind below beside best beyond blue body book bottom bring brought build
built buy call calls car care carry cause center chance change charge choose
clear clearly close color common consider continue control corner could course
cover cut dark deal decide decided describe detail details develop die direction
directly doing done door double drive during easy edge else end ended ever
evidence exact example except expect experience explain fact fair far fast few
field fight figure fill final finally find fine finish follow force forward
free front further gave glad green ground group grow guess half hand hard head
hear held help hold home hope huge idea important include including instead
involved job keep kept kind known lead learn least leave letters level likely
list listen live lose lost lot main mark matter middle mind miss moment move
near nearly need needed nine normally note nothing notice often okay once
outside paper pass past pay perhaps pick piece plan play please possible power
pretty prevent print probably process provide pull purpose put quickly quite
raise ran rather reach ready real reason recently red remain rest result return
rolled safe save seem seemed send sense serious seven short show showed side
simple simply since single six slow slowly soon sorry sort sound speak stand
step stood straight strong such suppose talk tell ten test than thing third
though together top toward tried true try turn type under unless upon use
usually wait walk wall watch whole why wide window within without word wrong
)";

// Words that appear only in transcripts about their topic; they make
// "all of" and "without" queries select a part of the case.
const char *kTopicWords[] = {
    "ledger audit receivable depreciation accrual reconciliation auditor spreadsheet quarterly revenue "
    "expense journal payable fiscal bookkeeper variance forecast budget controller bookkeeping",
    "reefer compressor thermostat setpoint refrigerant condenser defrost thermometer precooling humidity "
    "evaporator sensor calibration datalogger chilled frozen thaw insulation airflow refrigeration",
    "orchard harvest apples pears grower packinghouse bins picking blossom frost irrigation rootstock "
    "cultivar bushel sorting bruising firmness ripeness crop acreage",
    "orthopedic fracture surgeon radiology vertebra lumbar therapist prescription ibuprofen diagnosis "
    "prognosis mri clinic chiropractor sprain ligament cervical concussion referral physician",
    "scaffold foreman subcontractor rebar concrete excavation permit drywall framing blueprint contractor "
    "crane beam foundation roofing girder trench formwork plumber electrician",
    "payroll overtime termination grievance handbook probation timecard seniority disciplinary personnel "
    "benefits pension severance harassment promotion evaluation union steward wages arbitration",
    "adjuster premium deductible underwriter claimant coverage subrogation endorsement rider actuary "
    "indemnity exclusion binder renewal appraisal salvage reserve denial declarations policyholder",
    "database server backup firmware login password encryption interface dashboard upgrade outage "
    "bandwidth router helpdesk ticket patch migration license hosting software",
    "vessel barge harbor tugboat stevedore manifest berth longshoreman gantry customs port ballast hull "
    "mooring captain deckhand cargo tide wharf pier",
    "mortgage escrow lender borrower appraiser foreclosure refinance amortization collateral lien "
    "promissory closing teller wire deposit overdraft loan interest notary title",
};

// Built during static initialization. These names are used for witnesses and for counsel.
const std::vector<std::string> kFirstNames =
    Split("Marguerite Dennis Priya Tomasz Alicia Darnell Ingrid Rafael Colleen Yusuf Henrietta Marcus "
          "Oksana Bertram Lucinda Emeka Soledad Garrett Minh Philippa Desmond Anneliese Kwame Rosalind "
          "Evander Beatriz Callum Noriko Thaddeus Imelda Stellan Fenella Octavio Harriet Jarrah Wilhelmina");
// Some of these names contain a hyphen or an apostrophe; Generate blanks apostrophes out of
// transcript names.
const std::vector<std::string> kLastNames =
    Split("Okafor Lindqvist Halversen Brannigan Castellanos Whitcombe Nakashima Delacroix Pemberton Oyelaran "
          "Vasquez-Roth Thistlewood Marchetti Abernathy Kowalczyk Fairweather Quennell Ashdown Ferreira "
          "Stroud Vanderberg Holloway Ruiz Achterberg Mbeki Carrow Tresize Dunmore Ellery Gathii Sorensen "
          "O'Halloran McAvoy D'Souza Prewitt Lachance");
// Split on '|' because each stem is several words. A question is a stem followed by sampled words.
const std::vector<std::string> kQuestionStems =
    SplitAt('|', "Did|Do you recall whether|What did you do after|When did you first|Who was present when|"
                 "And is it your testimony that|Can you describe|How many times|Were you aware that|"
                 "Isn't it true that|Did anyone tell you|Why did you|Where were you when|What happened to|"
                 "Had you ever|Would you agree that|Is there any reason|Tell me about|Did you ever discuss|"
                 "Do you know whether|What was your understanding of|At that point did|After that, did|"
                 "So your testimony is that|Before that, had|Was it your practice to|Who else|What time did");
// One of these is the whole A. line for about 35 percent of deposition answers.
const std::vector<std::string> kShortAnswers = {"Yes.",
                                                "No.",
                                                "Correct.",
                                                "I don't recall.",
                                                "I believe so.",
                                                "That's right.",
                                                "I don't know.",
                                                "Not that I'm aware of.",
                                                "Yes, sir.",
                                                "No, ma'am.",
                                                "I think so, yes.",
                                                "I can't say.",
                                                "It's possible.",
                                                "Not to my knowledge.",
                                                "That's my understanding.",
                                                "Right.",
                                                "Uh-huh, yes.",
                                                "I didn't.",
                                                "I wasn't there.",
                                                "Probably."};
// One of these is put in front of about 40 percent of longer answers, and the answer's first
// letter is then lowered.
const std::vector<std::string> kAnswerOpeners = {"Well,",
                                                 "I think",
                                                 "As I recall,",
                                                 "Honestly,",
                                                 "To be honest,",
                                                 "I believe",
                                                 "From what I understand,",
                                                 "The way it works is",
                                                 "Like I said,",
                                                 "I mean,",
                                                 "Generally,",
                                                 "At the time,"};
// Spoken by the attorney who is not asking, after about 12 percent of questions.
const std::vector<std::string> kObjections = {"Objection.  Form.",
                                              "Objection, calls for speculation.",
                                              "Objection.  Vague and ambiguous.",
                                              "Objection, asked and answered.",
                                              "Objection.  Lacks foundation.",
                                              "Objection; compound.",
                                              "Objection, misstates prior testimony.",
                                              "Objection.  Argumentative.",
                                              "Same objection.",
                                              "Objection.  Calls for a legal conclusion."};
// Hyphenated, contracted and abbreviated words reach the text only through Special.
const std::vector<std::string> kHyphenated =
    Split("follow-up cross-examination two-thirds well-known re-check check-in long-term one-way "
          "third-party double-check so-called pre-trip end-of-day fifty-two twenty-five");
const std::vector<std::string> kContractions =
    Split("don't didn't wasn't I'm it's that's couldn't we'd they're isn't wouldn't there's I've can't");
const std::vector<std::string> kAbbreviations =
    Split("U.S.A. U.S. Inc. e.g. i.e. No. Corp. Co. a.m. p.m. approx. Dept.");
const std::vector<std::string> kMonths =
    Split("January February March April May June July August September October November December");
const std::vector<std::string> kWeekdays = Split("Monday Tuesday Wednesday Thursday Friday");
// These fixed phrases are inserted as a single unit into about 1.5 and 0.8 percent of sentences,
// so their words always appear next to each other.
const std::vector<std::string> kCollocations2 = {"loading dock"};
const std::vector<std::string> kCollocations3 = {"cold storage warehouse"};

// Rare words get their own place far down the ranking so that their
// frequency is stable from one corpus size to the next.
struct TPlacedWord {
    const char *Word;
    // The index in m_ranked where the word is inserted. The entries are inserted in ascending
    // order, so each earlier insertion lands before the later targets and every word ends at its
    // stated index.
    size_t Rank;
};
const TPlacedWord kPlaced[] = {{"truck", 20}, {"shipment", 90}, {"invoice", 160}, {"tarpaulin", 2000}};

// This many unique pseudo-words follow the head words and form the long tail of rare terms.
constexpr size_t kPseudoWords = 20000;
// The exponent in the rank weight (r + 2.7)^-kZipfExponent used by the constructor.
constexpr double kZipfExponent = 1.15;
// Wrap starts a new line before a word that would push the line, prefix included, past this many
// characters.
constexpr int kTextWidth = 60;
// Printed under every page of each transcript file; it does not go into lines.tsv.
const char *kFooter = "Harrow & Vale Court Reporting, LLC  (555) 014-2290";

// Builds a pronounceable word from n alone. A scrambled k picks an onset and a vowel for each
// syllable: three syllables when n is divisible by 3, otherwise two. n % 10 picks the ending.
// Example: n = 0 gives k = 17 and three syllables, tr+a, b+a and st+ea, ending in n, so the word
// is trabastean. Different n can give the same word, and the constructor drops repeats.
std::string PseudoWord(size_t n)
{
    static const char *onsets[] = {"b", "br", "c",  "d", "f",  "g", "h", "k",  "l",  "m",  "n",  "p",  "pr",
                                   "r", "s",  "st", "t", "tr", "v", "w", "sh", "th", "ch", "gr", "pl", "z"};
    static const char *vowels[] = {"a", "e", "i", "o", "u", "ai", "ou", "ea", "y"};
    static const char *codas[] = {"n", "r", "s", "l", "m", "x", "nd", "rt", "st", "ck"};
    std::string w;
    size_t k = n * 2654435761u + 17;
    int syllables = 2 + int(n % 3 == 0);
    for (int i = 0; i < syllables; ++i) {
        w += onsets[k % 26];
        k /= 26;
        w += vowels[k % 9];
        k = k / 9 + n + size_t(i) * 7919;
    }
    w += codas[n % 10];
    return w;
}

// Only an ASCII lowercase first letter is changed, so text that starts with a digit or symbol
// stays as it is.
std::string Capitalize(std::string s)
{
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z')
        s[0] = char(s[0] - 'a' + 'A');
    return s;
}

// Changes only ASCII lowercase letters.
std::string Upper(std::string s)
{
    for (char &c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

} // namespace

// Holds the choices made once per transcript in Generate, which MakePages and Word then read.
struct TCorpusGenerator::TTranscriptPlan {
    int Index = 0;
    std::string WitnessFirst, WitnessLast;
    std::string Examiner, Defender; // "MR. HALVERSEN"
    std::string ExaminerName, DefenderName;
    // Three distinct indices into m_topics. Word draws topic words only from these.
    std::vector<int> Topics;
    // Total page count, at least 4. Testimony is cut off at Pages - 1 pages and the certificate
    // follows.
    int Pages = 0;
    bool Hearing = false;
    // Weekday, then month and day, then year. A hearing's name uses the part after the first
    // comma.
    std::string Date;
};

// Builds the vocabulary in order. Topic words are claimed first and must be unique across topics.
// Head words follow, skipping topic words, query words and repeats. Pseudo-words are then added
// until there are kPseudoWords more. The placed words go in at their ranks last. Query words and
// topic words are kept out of the ranked list, so the Zipf draw never produces them.
TCorpusGenerator::TCorpusGenerator(uint64_t seed) : m_rand(seed), m_seed(seed)
{
    std::vector<std::string> head;
    std::set<std::string> seen;
    const TQueryWords &q = QueryWords();
    std::set<std::string> reserved = {q.Frequent, q.Rare};
    for (const auto *list : {&q.All2, &q.All4, &q.Any3, &q.Phrase2, &q.Phrase3})
        reserved.insert(list->begin(), list->end());
    reserved.insert(q.Without);
    for (auto &topic : kTopicWords) {
        m_topics.push_back(Split(topic));
        for (auto &w : m_topics.back())
            if (!seen.insert(w).second)
                throw std::logic_error("topic word listed twice: " + w);
    }
    for (auto &w : Split(kHeadWords)) {
        if (seen.count(w) || reserved.count(w))
            continue;
        seen.insert(w);
        head.push_back(w);
    }
    m_ranked = head;
    // Pseudo-words that collide with a seen or reserved word are skipped, so n runs past
    // kPseudoWords until enough unique ones are found.
    for (size_t n = 0; m_ranked.size() < head.size() + kPseudoWords; ++n) {
        std::string w = PseudoWord(n);
        if (seen.insert(w).second && !reserved.count(w))
            m_ranked.push_back(w);
    }
    for (auto &p : kPlaced)
        m_ranked.insert(m_ranked.begin() + long(p.Rank), p.Word);
    double sum = 0;
    m_cumulative.reserve(m_ranked.size());
    // m_cumulative[r] is the running sum of (r + 2.7)^-1.15. Rank 0 weighs about 0.319 and rank 1
    // about 0.222, so the first word is only about 1.4 times as likely as the second.
    for (size_t r = 0; r < m_ranked.size(); ++r) {
        sum += std::pow(double(r) + 2.7, -kZipfExponent);
        m_cumulative.push_back(sum);
    }
}

// A function-local static, built once on first use and shared by every caller.
const TQueryWords &TCorpusGenerator::QueryWords()
{
    static const TQueryWords words;
    return words;
}

// Picks one of twelve token kinds with equal chance. The kinds are integers, decimals, dollar
// amounts such as $12,345.00, dates in two formats, clock times, titled surnames, a word from the
// hyphenated, contraction or abbreviation lists, and (case 11) an exhibit number. Tokens with
// spaces become several words once wrapped.
std::string TCorpusGenerator::Special()
{
    switch (m_rand.Range(0, 11)) {
    case 0:
        return std::to_string(m_rand.Range(1, 500));
    case 1:
        return std::to_string(m_rand.Range(1, 40)) + "." + std::to_string(m_rand.Range(0, 9));
    case 2:
        return "$" + std::to_string(m_rand.Range(1, 99)) + "," + std::to_string(m_rand.Range(100, 999)) + ".00";
    case 3:
        return m_rand.Pick(kMonths) + " " + std::to_string(m_rand.Range(1, 28)) + ", " +
               std::to_string(m_rand.Range(2015, 2021));
    case 4:
        return std::to_string(m_rand.Range(1, 12)) + "/" + std::to_string(m_rand.Range(1, 28)) + "/" +
               std::to_string(m_rand.Range(15, 21));
    case 5:
        return std::to_string(m_rand.Range(1, 12)) + ":" + std::to_string(m_rand.Range(10, 59)) +
               (m_rand.Chance(0.5) ? " a.m." : " p.m.");
    case 6:
        return (m_rand.Chance(0.5) ? "Mr. " : "Ms. ") + m_rand.Pick(kLastNames);
    case 7:
        return "Dr. " + m_rand.Pick(kLastNames);
    case 8:
        return m_rand.Pick(kHyphenated);
    case 9:
        return m_rand.Pick(kContractions);
    case 10:
        return m_rand.Pick(kAbbreviations);
    default:
        return "Exhibit " + std::to_string(m_rand.Range(1, 140));
    }
}

std::string TCorpusGenerator::Word(TTranscriptPlan &plan)
{
    double u = m_rand.Unit();
    if (u < 0.04) {
        auto &topic = m_topics[plan.Topics[m_rand.Range(0, int(plan.Topics.size()) - 1)]];
        // Zipf within the topic as well: its first words carry it.
        size_t k = size_t(std::pow(m_rand.Unit(), 2.0) * double(topic.size()));
        return topic[std::min(k, topic.size() - 1)];
    }
    if (u < 0.07)
        return Special();
    // Inverse-CDF sampling: x is uniform over the total weight, and upper_bound finds the first
    // rank whose running sum exceeds x. The min covers the case where no entry exceeds x.
    double x = m_rand.Unit() * m_cumulative.back();
    auto it = std::upper_bound(m_cumulative.begin(), m_cumulative.end(), x);
    size_t r = std::min(size_t(it - m_cumulative.begin()), m_ranked.size() - 1);
    // The ranked list holds i in lowercase; only the returned copy is capitalized.
    return m_ranked[r] == "i" ? "I" : m_ranked[r];
}

// Draws minWords to maxWords words, inclusive, may insert a collocation at any slot including the
// end, and ends the sentence with ? or a period. A question starts with a stem and keeps the
// stem's capital letter; a statement is capitalized.
std::string TCorpusGenerator::Sentence(TTranscriptPlan &plan, int minWords, int maxWords, bool question)
{
    std::vector<std::string> words;
    int n = m_rand.Range(minWords, maxWords);
    words.reserve(size_t(n) + 1);
    for (int i = 0; i < n; ++i)
        words.push_back(Word(plan));
    if (m_rand.Chance(0.015))
        words.insert(words.begin() + m_rand.Range(0, int(words.size())), kCollocations2[0]);
    if (m_rand.Chance(0.008))
        words.insert(words.begin() + m_rand.Range(0, int(words.size())), kCollocations3[0]);
    std::string s;
    if (question)
        s = m_rand.Pick(kQuestionStems);
    for (auto &w : words) {
        if (!s.empty())
            s += ' ';
        s += w;
    }
    if (!question)
        s = Capitalize(s);
    // When the last word already ends in a period, as Inc. or a.m. do, that period is removed so
    // the sentence does not end with two.
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    s += question ? "?" : ".";
    return s;
}

namespace {

// Wraps text into lines of the page text: the first line begins with prefix,
// later lines start at the left margin (as reporters wrap Q. and A.).
void Wrap(std::vector<std::string> &out, const std::string &prefix, const std::string &text)
{
    // A word is never split, and the first word on a line is always placed. A line can therefore
    // exceed kTextWidth when one word, with or without the prefix, does.
    std::string line = prefix;
    bool bare = true; // no word on the line yet
    std::istringstream in(text);
    std::string w;
    while (in >> w) {
        // Example: a 55-character line plus a space and a 5-letter word needs 61 characters, which
        // is over 60, so the word starts a new line.
        if (!bare && line.size() + 1 + w.size() > size_t(kTextWidth)) {
            out.push_back(line);
            line.clear();
            bare = true;
        }
        if (!bare)
            line += ' ';
        line += w;
        bare = false;
    }
    // An empty text still pushes the prefix alone as a line.
    if (!line.empty())
        out.push_back(line);
}

} // namespace

// Returns a flat list of line texts whose length is a multiple of kLinesPerPage, so page p is the
// slice starting at p * per. The caption and title are padded to a page, and the appearances are
// padded to a page. Testimony is cut at Pages - 1 pages. The certificate is then padded to the end
// of its page.
std::vector<std::string> TCorpusGenerator::MakePages(TTranscriptPlan &plan)
{
    const int per = kLinesPerPage;
    std::vector<std::string> lines;
    // Pads with empty lines to the next page boundary. It adds nothing when the lines already end
    // on a boundary, so a section that fills a page exactly gets no blank page after it.
    auto fillPage = [&]() {
        while (lines.size() % per != 0)
            lines.push_back("");
    };
    std::string witness = Upper(plan.WitnessFirst + " " + plan.WitnessLast);
    // Caption.
    const char *caption[] = {
        "            SUPERIOR COURT OF THE STATE OF CALIFORNIA",
        "                  FOR THE COUNTY OF MARLOWE",
        "",
        "MARLOWE COLD CHAIN, INC., a California  )",
        "corporation,                            )",
        "                                        )",
        "             Plaintiff,                 )",
        "                                        )  Case No. CV-19-04417",
        "       vs.                              )",
        "                                        )",
        "BRIGHTWATER LOGISTICS, LLC, et al.,     )",
        "                                        )",
        "             Defendants.                )",
        "________________________________________)",
        "",
    };
    for (auto *c : caption)
        lines.push_back(c);
    if (plan.Hearing) {
        lines.push_back("          REPORTER'S TRANSCRIPT OF PROCEEDINGS");
        lines.push_back("");
        lines.push_back("          HEARING ON MOTION FOR SUMMARY JUDGMENT");
    } else {
        lines.push_back("          DEPOSITION OF " + witness);
        lines.push_back("");
        lines.push_back("          Taken on behalf of the Plaintiff");
    }
    lines.push_back("");
    lines.push_back("                 " + plan.Date);
    lines.push_back("");
    // Volume, reporter number and job number come from plan.Index and draw nothing from m_rand.
    // Index 5 gives Volume 3 and Job No. 55005.
    lines.push_back("                     Volume " + std::to_string(1 + plan.Index % 3));
    lines.push_back("");
    lines.push_back("Reported by:  Lorna Vale, CSR No. " + std::to_string(4000 + plan.Index % 900));
    lines.push_back("Job No. " + std::to_string(55000 + plan.Index));
    fillPage();
    // Appearances.
    const char *appearances[] = {
        "APPEARANCES:",
        "",
        "For the Plaintiff:",
        "     KESTREL & BOYNE LLP",
        "     BY:  %E, ESQ.",
        "     410 Calder Street, Suite 1200",
        "     Marlowe, California  95501",
        "     (555) 014-3300",
        "",
        "For the Defendants:",
        "     ASHGROVE PARTNERS",
        "     BY:  %D, ESQ.",
        "     88 Fenwick Avenue",
        "     Port Tallis, California  95544",
        "     (555) 014-7712",
        "",
        "Also Present:  Gideon Farrow, videographer",
    };
    // Each line is copied so a %E or %D marker can be replaced by the upper-cased examiner or
    // defender name; the two marker characters are removed.
    for (std::string a : appearances) {
        auto pos = a.find('%');
        if (pos != std::string::npos)
            a = a.substr(0, pos) + Upper(a[pos + 1] == 'E' ? plan.ExaminerName : plan.DefenderName) + a.substr(pos + 2);
        lines.push_back(a);
    }
    fillPage();
    // Testimony.
    size_t testimonyEnd = size_t(plan.Pages - 1) * per;
    // In a deposition this tracks which attorney is asking. It switches at most once, to the
    // defender. Hearing turns never read it.
    std::string speaker = plan.Hearing ? "THE COURT" : plan.Examiner;
    if (!plan.Hearing) {
        lines.push_back("                      " + witness + ",");
        lines.push_back("having been first duly sworn, was examined and testified");
        lines.push_back("as follows:");
        lines.push_back("");
        lines.push_back("                        EXAMINATION");
        lines.push_back("BY " + plan.Examiner + ":");
    }
    // Exhibit numbers start from the index, so index 7 starts at 8, and rise by one per marking.
    int exhibit = 1 + plan.Index % 50;
    while (lines.size() < testimonyEnd) {
        // A single draw per step picks the event. The deposition thresholds are cumulative:
        // marking takes 1.2 percent of steps, a recess 0.4 percent and a switch to
        // cross-examination 0.2 percent.
        double u = m_rand.Unit();
        if (plan.Hearing) {
            // The court speaks below 0.35, the examiner up to 0.7 and the defender after that. The
            // court says 1 to 2 sentences and counsel 1 to 5.
            std::string who = u < 0.35 ? "THE COURT" : (u < 0.7 ? plan.Examiner : plan.Defender);
            std::string text;
            int sentences = m_rand.Range(1, who == "THE COURT" ? 2 : 5);
            for (int i = 0; i < sentences; ++i)
                text += std::string(i ? " " : "") + Sentence(plan, 6, 18, false);
            Wrap(lines, "          " + who + ":  ", text);
            continue;
        }
        if (u < 0.012) {
            lines.push_back("          (Exhibit " + std::to_string(exhibit++) + " was marked for");
            lines.push_back("          identification.)");
            continue;
        }
        if (u < 0.016) {
            int h = m_rand.Range(9, 15), m = m_rand.Range(10, 45);
            // The recess ends 12 minutes after it starts. Minutes run from 10 to 45, so the end
            // minute is at most 57 and the time stays valid.
            lines.push_back("          (Recess taken from " + std::to_string(h) + ":" + std::to_string(m) + " to " +
                            std::to_string(h) + ":" + std::to_string(m + 12) + ".)");
            lines.push_back("BY " + speaker + ":");
            continue;
        }
        // This branch is only possible while the examiner is asking, so cross-examination starts
        // at most once per transcript.
        if (u < 0.018 && speaker == plan.Examiner) {
            speaker = plan.Defender;
            lines.push_back("");
            lines.push_back("                        EXAMINATION");
            lines.push_back("BY " + speaker + ":");
            continue;
        }
        Wrap(lines, "     Q.   ", Sentence(plan, 3, 14, true));
        if (m_rand.Chance(0.12)) {
            // The objection comes from whichever attorney is not asking.
            std::string other = speaker == plan.Examiner ? plan.Defender : plan.Examiner;
            Wrap(lines, "          " + other + ":  ", m_rand.Pick(kObjections));
        }
        if (m_rand.Chance(0.35)) {
            Wrap(lines, "     A.   ", m_rand.Pick(kShortAnswers));
        } else {
            std::string text;
            int sentences = m_rand.Range(1, 3);
            for (int i = 0; i < sentences; ++i) {
                if (i)
                    text += ' ';
                text += Sentence(plan, 4, 16, false);
            }
            if (m_rand.Chance(0.4)) {
                // The text is never empty here, because it holds at least one sentence. Its first
                // letter is lowered, then a space and the opener are inserted at position 0.
                text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
                text.insert(0, " ").insert(0, m_rand.Pick(kAnswerOpeners));
            }
            Wrap(lines, "     A.   ", text);
        }
    }
    // Cuts the list to exactly testimonyEnd lines, so the certificate starts on a page of its own.
    lines.resize(testimonyEnd);
    // Certificate.
    const char *certificate[] = {
        "                 REPORTER'S CERTIFICATE",
        "",
        "     I, Lorna Vale, a Certified Shorthand Reporter in and",
        "for the State of California, do hereby certify:",
        "     That the foregoing proceedings were taken before me",
        "at the time and place therein set forth; that the",
        "testimony was recorded stenographically by me and was",
        "thereafter transcribed under my direction; and that the",
        "foregoing is a true record of the testimony given.",
        "     I further certify that I am neither counsel for nor",
        "related to any party to said action, nor in any way",
        "interested in the outcome thereof.",
        "",
        "     IN WITNESS WHEREOF, I have hereunto subscribed my",
        "name this day.",
        "",
        "",
        "                    ______________________________",
        "                    LORNA VALE, CSR No. 11482",
    };
    for (auto *c : certificate)
        lines.push_back(c);
    fillPage();
    return lines;
}

// Deletes and recreates folder, then writes transcripts until the total line count reaches
// targetLines; the last transcript may overshoot. corpus.tsv begins with a header naming the
// version, seed and target and ends with end, and LoadSummary checks both. lines.tsv gets one row
// for every page line, blank ones included.
TCorpusSummary TCorpusGenerator::Generate(const std::string &folder, long targetLines, int minPages, int maxPages)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
    TCorpusSummary summary;
    summary.LinesTable = (fs::path(folder) / "lines.tsv").string();
    std::ofstream table(summary.LinesTable, std::ios::binary);
    std::ofstream index((fs::path(folder) / "corpus.tsv").string(), std::ios::binary);
    index << "lintara-bench-corpus\t" << kVersion << "\t" << m_seed << "\t" << targetLines << "\n";
    const int per = kLinesPerPage;
    for (int t = 0; summary.Lines < targetLines; ++t) {
        TTranscriptPlan plan;
        plan.Index = t;
        plan.WitnessFirst = m_rand.Pick(kFirstNames);
        plan.WitnessLast = m_rand.Pick(kLastNames);
        auto counsel = [&](std::string &title, std::string &name) {
            std::string last = m_rand.Pick(kLastNames);
            name = m_rand.Pick(kFirstNames) + " " + last;
            title = (m_rand.Chance(0.5) ? "MR. " : "MS. ") + Upper(last);
        };
        counsel(plan.Examiner, plan.ExaminerName);
        // The defender is redrawn until their title differs from the examiner's, since the titles
        // name the speakers in the text.
        do
            counsel(plan.Defender, plan.DefenderName);
        while (plan.Defender == plan.Examiner);
        // Picks three distinct topics by rejection from the topic lists.
        while (plan.Topics.size() < 3) {
            int k = m_rand.Range(0, int(m_topics.size()) - 1);
            if (std::find(plan.Topics.begin(), plan.Topics.end(), k) == plan.Topics.end())
                plan.Topics.push_back(k);
        }
        // About 8 percent of transcripts are hearings.
        plan.Hearing = m_rand.Chance(0.08);
        // Never below 4 pages, so the caption, appearances, testimony and certificate each get a
        // page.
        plan.Pages = std::max(4, m_rand.Range(minPages, maxPages));
        // Pages still needed, rounded up. If a page held 25 lines, 1000 lines left would make 40
        // pages.
        long remaining = (targetLines - summary.Lines + per - 1) / per;
        // The last transcript shrinks to what is still needed, unless that would be under 4 pages;
        // then it keeps its drawn size and overshoots.
        if (remaining < plan.Pages && remaining >= 4)
            plan.Pages = int(remaining);
        plan.Date = m_rand.Pick(kWeekdays) + ", " + m_rand.Pick(kMonths) + " " + std::to_string(m_rand.Range(1, 28)) +
                    ", " + std::to_string(m_rand.Range(2019, 2021));
        // About 60 percent of files separate pages with form feeds, and half use CRLF line
        // endings. Both are chosen per transcript, and only the form-feed choice goes into the
        // index.
        bool formFeeds = m_rand.Chance(0.6);
        const char *eol = m_rand.Chance(0.5) ? "\r\n" : "\n";
        std::vector<std::string> lines = MakePages(plan);

        char num[16];
        // A four-digit number counted from 1, so names sort in generation order up to 9999.
        std::snprintf(num, sizeof num, "%04d", t + 1);
        TCorpusTranscript tr;
        tr.Index = t;
        tr.Name =
            std::string(num) + " " + (plan.Hearing ? "Hearing " : "Deposition of ") +
            (plan.Hearing ? plan.Date.substr(plan.Date.find(',') + 2) : plan.WitnessFirst + " " + plan.WitnessLast);
        // Commas and apostrophes in the name become spaces. This affects the comma in a hearing's
        // date and surnames such as O'Halloran.
        for (char &c : tr.Name)
            if (c == ',' || c == '\'')
                c = ' ';
        tr.File = (fs::path(folder) / (tr.Name + ".txt")).string();
        tr.Pages = int(lines.size()) / per;
        tr.Lines = long(lines.size());
        tr.FormFeeds = formFeeds;

        std::ofstream out(tr.File, std::ios::binary);
        for (int p = 0; p < tr.Pages; ++p) {
            std::string pageNum = std::to_string(p + 1);
            if (formFeeds && p > 0)
                out << '\f';
            // The page number is right-aligned to end at column 72. Every output line is followed
            // by two eols, which makes the file double-spaced.
            out << std::string(72 - pageNum.size(), ' ') << pageNum << eol << eol;
            for (int k = 0; k < per; ++k) {
                const std::string &text = lines[size_t(p) * size_t(per) + size_t(k)];
                char lead[16];
                std::snprintf(lead, sizeof lead, "%5d", k + 1);
                // A blank line keeps its number and gets no trailing spaces.
                std::string line = text.empty() ? std::string(lead) : std::string(lead) + "   " + text;
                out << line << eol << eol;
                // lines.tsv always uses \n. It holds the bare text, keyed by the 0-based
                // transcript index and the 1-based page and line.
                table << t << '\t' << (p + 1) << '\t' << (k + 1) << '\t' << text << '\n';
            }
            out << "                " << kFooter << eol;
        }
        out.close();
        // The size is read after close, so it counts the flushed file.
        summary.FileBytes += fs::file_size(tr.File);
        summary.Lines += tr.Lines;
        summary.Pages += tr.Pages;
        // An index row holds the index, name, pages, lines, and the form-feed flag as 0 or 1.
        index << tr.Index << '\t' << tr.Name << '\t' << tr.Pages << '\t' << tr.Lines << '\t' << tr.FormFeeds << "\n";
        summary.Transcripts.push_back(tr);
    }
    index << "end\n";
    return summary;
}

// Rebuilds the summary from corpus.tsv only when the header matches the version, seed and target
// exactly, the file ends with end, and every transcript file and lines.tsv exist. Otherwise it
// returns false, and ForSize regenerates the corpus.
bool TCorpusGenerator::LoadSummary(const std::string &folder, uint64_t seed, long targetLines, TCorpusSummary &summary)
{
    std::ifstream index((fs::path(folder) / "corpus.tsv").string());
    std::string line;
    if (!std::getline(index, line))
        return false;
    std::ostringstream expect;
    expect << "lintara-bench-corpus\t" << kVersion << "\t" << seed << "\t" << targetLines;
    if (line != expect.str())
        return false;
    summary = TCorpusSummary();
    summary.LinesTable = (fs::path(folder) / "lines.tsv").string();
    bool complete = false;
    while (std::getline(index, line)) {
        if (line == "end") {
            complete = true;
            break;
        }
        std::istringstream in(line);
        TCorpusTranscript tr;
        std::string field;
        std::getline(in, field, '\t');
        tr.Index = std::stoi(field);
        // Reading the name up to a tab keeps the spaces inside it. The numbers after it are read
        // with >>.
        std::getline(in, tr.Name, '\t');
        in >> tr.Pages >> tr.Lines >> tr.FormFeeds;
        tr.File = (fs::path(folder) / (tr.Name + ".txt")).string();
        if (!fs::exists(tr.File))
            return false;
        summary.FileBytes += fs::file_size(tr.File);
        summary.Lines += tr.Lines;
        summary.Pages += tr.Pages;
        summary.Transcripts.push_back(tr);
    }
    // An index with no end line, as left by a generation that stopped part way, is not reused.
    return complete && fs::exists(summary.LinesTable);
}

// Maps a size name to its targets. xl is 12,000,000 lines and large is 2,000,000 lines, both with
// 80 to 250 pages per transcript. Any other name gives 50,000 lines with 40 to 160 pages. reused
// reports whether an existing corpus was loaded.
TCorpusSummary TCorpusGenerator::ForSize(const std::string &size, const std::string &folder, bool &reused)
{
    // Lines, and the pages of a transcript drawn from min..max.
    const bool large = size == "large" || size == "xl";
    const long lines = size == "xl" ? 12000000 : large ? 2000000 : 50000;
    const int minPages = large ? 80 : 40, maxPages = large ? 250 : 160;
    TCorpusSummary summary;
    reused = LoadSummary(folder, kSeed, lines, summary);
    if (!reused)
        summary = TCorpusGenerator(kSeed).Generate(folder, lines, minPages, maxPages);
    return summary;
}

} // namespace lintara::bench
