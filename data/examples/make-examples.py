#!/usr/bin/env python3
"""Writes the transcripts of the example case "Tillbrook" (Tillbrook Orchards,
LLC v. Harlan Freight Lines, Inc.) into data/examples/Tillbrook/, each in one of
the court-reporter layouts the importer reads.

All names, firms, places and figures are fictional. The output depends on
nothing but this file: run it again and the files come out byte for byte the
same.

    python3 data/examples/make-examples.py [OUTPUT_FOLDER]
"""

import os
import re
import sys

WIDTH = 60            # text columns of a transcript line
LINES_PER_PAGE = 25
REPORTER = "Patricia L. Enright"
REPORTER_CCR = "CCR No. 2291"
AGENCY = "Cascade Verbatim Reporting"
AGENCY_PHONE = "(509) 555-0148"
CASE_NO = "No. 22-2-00417-19"


# --------------------------------------------------------------------------
# Transcript text: a list of lines cut into pages of 25.

ABBREVIATIONS = ("Mr.", "Ms.", "Mrs.", "Dr.", "No.", "St.", "a.m.", "p.m.")


def sentence_gap(before):
    """Reporters put two spaces after a sentence; a source line that ends one
    continues with two."""
    last = before.split()[-1] if before.split() else ""
    if last.endswith((".", "?", "!", '."', '?"', ":")) and last not in ABBREVIATIONS:
        return "  "
    return " "


class Transcript:
    def __init__(self, name, layout):
        self.name = name
        self.layout = layout
        self.lines = []
        self.marks = {}   # label -> page number where it was recorded

    # -- raw lines
    def line(self, text=""):
        assert len(text) <= WIDTH + 4, text
        self.lines.append(text.rstrip())

    def new_page(self):
        while len(self.lines) % LINES_PER_PAGE:
            self.lines.append("")

    def page(self):
        return len(self.lines) // LINES_PER_PAGE + 1

    def mark(self, label):
        self.marks[label] = self.page()

    # -- formatted items
    def wrap(self, first_prefix, text, rest_prefix=""):
        # Two spaces in the text (after a sentence) stay two spaces.
        line = first_prefix
        bare = True
        gap = " "
        for word, after in re.findall(r"(\S+)( *)", text):
            if not bare and len(line) + len(gap) + len(word) > WIDTH:
                self.line(line)
                line = rest_prefix
                bare = True
            if not bare:
                line += gap
            line += word
            bare = False
            gap = "  " if len(after) >= 2 else " "
        if not bare or line.strip():
            self.line(line)

    def q(self, text):
        self.wrap("     Q.   ", text)

    def a(self, text):
        self.wrap("     A.   ", text)

    def say(self, speaker, text):
        self.wrap("          %s:  " % speaker, text)

    def paren(self, text):
        self.wrap("          (", text + ")", "          ")

    def center(self, text):
        self.line(" " * max(0, (WIDTH - len(text)) // 2) + text)

    def by(self, counsel):
        self.line("BY %s:" % counsel)

    def script(self, text, exhibits=None):
        """Runs a block written as one item per line:
             Q question            A answer
             : SPEAKER: remarks    ( parenthetical
             = CENTERED HEADING    @ MR. NAME  (BY MR. NAME:)
             ! label               (records the current page under label)
             - an empty line       > a new paragraph of the same speaker
           An indented line continues the item above it."""
        items = []
        for raw in text.strip("\n").split("\n"):
            if not raw.strip():
                continue
            if raw[0] in " \t" and items:
                items[-1][1] += sentence_gap(items[-1][1]) + raw.strip()
            else:
                items.append([raw[0], raw[1:].strip()])
        for kind, body in items:
            if kind == "Q":
                self.q(body)
            elif kind == "A":
                self.a(body)
            elif kind == ":":
                speaker, _, rest = body.partition(":")
                self.say(speaker.strip(), rest.strip())
            elif kind == "(":
                self.paren(body.rstrip(")"))
            elif kind == "=":
                self.center(body)
            elif kind == "@":
                self.by(body)
            elif kind == "!":
                self.mark(body)
            elif kind == "-":
                self.line()
            elif kind == ">":
                self.wrap("     ", body)
            else:
                raise ValueError("unknown item %r" % kind)

    def pages(self):
        self.new_page()
        return [self.lines[i:i + LINES_PER_PAGE] for i in range(0, len(self.lines), LINES_PER_PAGE)]


# --------------------------------------------------------------------------
# Layouts. Each turns the pages into the text of one file.

FOOTER = "%s  %s" % (AGENCY, AGENCY_PHONE)


def layout_amicus(pages):
    # A page-number line of four digits, then the lines numbered in two
    # columns; no blank lines, no form feeds.
    out = []
    for p, page in enumerate(pages, 1):
        out.append("%04d" % p)
        for n, text in enumerate(page, 1):
            out.append(("%2d   %s" % (n, text)).rstrip())
    return "\r\n".join(out) + "\r\n"


def layout_summation(pages, form_feeds=False):
    # A page-number line of five digits, then the lines numbered in three
    # columns; with form feeds before every page but the first.
    out = []
    for p, page in enumerate(pages, 1):
        out.append(("\f" if form_feeds and p > 1 else "") + "%05d" % p)
        for n, text in enumerate(page, 1):
            out.append(("%3d   %s" % (n, text)).rstrip())
    return "\r\n".join(out) + "\r\n"


def layout_ascii_compressed(pages):
    # Single-spaced pages separated by form feeds; the page number stands
    # alone on the first line, the reporter's footer on the last.
    out = []
    for p, page in enumerate(pages, 1):
        out.append(("\f" if p > 1 else "") + str(p))
        for n, text in enumerate(page, 1):
            out.append(("%2d  %s" % (n, text)).rstrip())
        out.append("          " + FOOTER)
    return "\n".join(out) + "\n"


def layout_compress_formatted(pages):
    # Single-spaced, no form feeds: every page opens with its number set far
    # to the right of the line numbers, and ends with the footer and a blank.
    out = []
    for p, page in enumerate(pages, 1):
        out.append(" " * 34 + str(p))
        for n, text in enumerate(page, 1):
            out.append(("%4d  %s" % (n, text)).rstrip())
        out.append("          " + FOOTER)
        out.append("")
    return "\r\n".join(out) + "\r\n"


def layout_page_image(pages, form_feeds):
    # The printed page: page number top right, the lines double-spaced with
    # their numbers in the margin, the footer at the bottom.
    out = []
    for p, page in enumerate(pages, 1):
        num = str(p)
        out.append(("\f" if form_feeds and p > 1 else "") + " " * (68 - len(num)) + num)
        out.append("")
        for n, text in enumerate(page, 1):
            out.append(("%5d   %s" % (n, text)).rstrip())
            out.append("")
        out.append("              " + FOOTER)
    return "\r\n".join(out) + "\r\n"


LAYOUTS = {
    "amicus": layout_amicus,
    "summation": lambda pages: layout_summation(pages, False),
    "summation-pf": lambda pages: layout_summation(pages, True),
    "ascii-compressed": layout_ascii_compressed,
    "compress-formatted": layout_compress_formatted,
    "page-image": lambda pages: layout_page_image(pages, True),
    "page-image-no-ff": lambda pages: layout_page_image(pages, False),
}


# --------------------------------------------------------------------------
# People and records of the case.

GREER = "MR. GREER"
MARCHBANKS = "MS. MARCHBANKS"
LUSK = "MR. LUSK"

APPEARANCES = [
    "APPEARANCES:",
    "",
    "For the Plaintiff Tillbrook Orchards, LLC:",
    "     NATHANIEL GREER, ESQ.",
    "     Greer Hollis & Vance LLP",
    "     220 Larkspur Avenue, Suite 400",
    "     Kessler Falls, Washington  98821",
    "     (509) 555-0192",
    "     ngreer@greerhollis.example",
    "",
    "For the Defendant Harlan Freight Lines, Inc.:",
    "     CELIA MARCHBANKS, ESQ.",
    "     PETER LUSK, ESQ.",
    "     Doyle Marchbanks PLLC",
    "     1800 Ferris Street, Tenth Floor",
    "     Ridgeford, Washington  98860",
    "     (509) 555-0177",
    "     cmarchbanks@doylemarchbanks.example",
]

EXHIBITS = {
    1: "Rate Confirmation HFL-21-09-3317",
    2: "Bill of Lading TO-21-0928-03",
    3: "Tillbrook Loading Temperature Log",
    4: "Reefer Unit Download, Trailer 5318",
    5: "Driver's Electronic Log, 9/28-9/30",
    6: "Harlan Fuel Card Transactions",
    7: "Bayline Receiving Report",
    8: "Inspection Certificate K-448120",
    9: "Summit Valley Juice Co. Invoice",
    10: "Claim Letter dated 10/18/21",
    11: "Harlan Declination dated 12/2/21",
    12: "E-mails Castellane/Solis-Whitaker",
    13: "Report of Dr. Ilse Brandvold",
    14: "Harlan Driver Handbook, Section 7",
    15: "Bayline Purchase Orders, 2021",
    16: "Tillbrook Sales Ledger, 2018-2021",
    17: "Harlan After-Hours Alarm E-mails",
    18: "Brandvold Invoices",
    19: "Service Records, Trailer 5318",
    20: "Solis-Whitaker Phone Records",
    21: "Tillbrook Lost Profits Schedule",
    22: "Tunnel Cooling Sheets, 9/27/21",
}

# Exhibit 22: the forced-air tunnel record of the lots on the load.
TUNNEL = []
for _n in range(1, 23):
    _in_min = 6 * 60 + 40 + (_n - 1) * 21                      # minutes after midnight, 9/27
    _hours = 4.5 + ((_n * 5) % 7) * 0.25
    _out_min = _in_min + int(_hours * 60)
    _clock = lambda m: "%d:%02d %s" % (((m // 60) % 12) or 12, m % 60, "a.m." if m < 720 else "p.m.")
    TUNNEL.append((_n, _clock(_in_min), round(36.5 + ((_n * 3) % 5) * 0.6, 1), _clock(_out_min),
                   round(33.2 + ((_n * 7) % 5) * 0.2, 1)))

# The driver's pre-trip inspection report on 9/28 (item, finding).
PRETRIP = [
    ("service brakes", "okay"), ("parking brake", "okay"), ("steering", "okay"),
    ("lights and reflectors", "okay"), ("tires", "okay, tread checked"), ("wheels and rims", "okay"),
    ("horn", "okay"), ("mirrors", "okay"), ("coupling devices", "okay"), ("fifth wheel", "okay"),
    ("trailer doors and seals", "okay"), ("reefer unit", "okay, started and set"),
    ("reefer fuel", "no entry"), ("fuel tanks, tractor", "full"), ("emergency equipment", "okay"),
]

# Respiration of the fruit at storage temperatures (heat of respiration,
# BTU per ton per day), as in Dr. Brandvold's Appendix C.
RESPIRATION = [(32, 700, 660), (41, 1320, 1510), (50, 2610, 3740), (59, 3880, 6120)]

# Exhibit 20: calls on Ms. Solis-Whitaker's phone about the load.
CALLS = [
    ("9/28", "2:12 p.m.", "outgoing", "Dale Pruitt", "3 minutes", "assignment confirmed"),
    ("9/28", "6:41 p.m.", "incoming", "Dale Pruitt", "2 minutes", "loaded and rolling"),
    ("9/29", "7:58 a.m.", "incoming", "night dispatch", "6 minutes", "shift handoff"),
    ("9/29", "10:40 a.m.", "incoming", "Dale Pruitt", "4 minutes", "unit restarted"),
    ("9/29", "10:52 a.m.", "outgoing", "Wendell Abernathy", "5 minutes", "asked about the alarm"),
    ("9/30", "7:51 a.m.", "incoming", "Dale Pruitt", "3 minutes", "load rejected"),
    ("9/30", "9:27 a.m.", "outgoing", "Marguerite Tillbrook", "11 minutes", "told her of the shutdown"),
    ("9/30", "10:20 a.m.", "outgoing", "Owen Castellane", "2 minutes", "voicemail"),
    ("9/30", "11:05 a.m.", "incoming", "Dale Pruitt", "4 minutes", "salvage instructions"),
]

# Exhibit 21: the months of the cancelled program, with the cartons Bayline
# would have taken and what the fruit brought elsewhere.
LOST_PROFITS = []
for _i, _m in enumerate(["October 2021", "November 2021", "December 2021", "January 2022",
                         "February 2022", "March 2022"]):
    _cartons = [3320, 3610, 3150, 2740, 2280, 1690][_i]
    _bayline = [61.10, 61.50, 61.90, 62.30, 62.70, 63.10][_i]
    _other = [52.40, 51.75, 53.10, 54.20, 55.05, 55.90][_i]
    LOST_PROFITS.append((_m, _cartons, _bayline, _other))

# Exhibit 3: the pulp temperature of each pallet at loading (degrees F, time).
PALLETS = []
for _n in range(1, 23):
    _fruit = "Honeycrisp" if _n <= 14 else "Bosc pears"
    _t_load = 32.8 + ((_n * 7) % 11) * 0.21
    _t_deliver = 45.9 + ((_n * 5) % 13) * 0.49 + (0.6 if _n > 18 else 0.0)
    _minute = 16 + round((_n - 1) * 7.8)
    PALLETS.append({
        "n": _n,
        "fruit": _fruit,
        "cartons": 42,
        "load": round(_t_load, 1),
        "load_time": "%d:%02d p.m." % (3 + _minute // 60, _minute % 60),
        "deliver": round(_t_deliver, 1),
    })

# Exhibit 4: the reefer unit's hourly record, 5:00 p.m. on 9/28 to 7:00 a.m.
# on 9/30: return air, discharge air (None while the unit was off), mode.
def _reefer_rows():
    pulldown = [38.6, 37.9, 36.8, 35.9, 35.2, 34.7, 34.4, 34.1, 34.0, 33.9, 33.8]
    warming = [34.3, 38.1, 42.0, 46.2, 50.3, 54.6, 58.4]      # 4:00 to 10:00 a.m.
    rows = []
    for h in range(39):
        hour = (17 + h) % 24
        when = "%d:00 %s on the %dth" % ((hour % 12) or 12, "a.m." if hour < 12 else "p.m.", 28 + (17 + h) // 24)
        if h < 11:
            r = pulldown[h]
            rows.append((when, r, round(r - 4.6, 1), "continuous"))
        elif h < 18:
            rows.append((when, warming[h - 11], None, "off"))
        else:
            r = round(max(40.2, 55.1 - (h - 18) * 0.75), 1)
            rows.append((when, r, round(max(31.0, r - 8.1), 1), "continuous"))
    return rows


REEFER = _reefer_rows()

# Exhibit 5: status changes on the driver's electronic log.
ELD = [
    ("9/28", "12:05 p.m.", "On Duty", "Ridgeford yard, pre-trip inspection"),
    ("9/28", "12:40 p.m.", "Driving", "Ridgeford yard"),
    ("9/28", "4:18 p.m.", "On Duty", "Tillbrook Orchards, Alder Creek"),
    ("9/28", "6:58 p.m.", "Driving", "Tillbrook Orchards, Alder Creek"),
    ("9/28", "9:47 p.m.", "On Duty", "fuel stop, Cable Junction"),
    ("9/28", "10:15 p.m.", "Driving", "Cable Junction"),
    ("9/29", "2:26 a.m.", "Sleeper Berth", "Crossline Travel Plaza, Millbrook"),
    ("9/29", "9:55 a.m.", "On Duty", "Crossline Travel Plaza, Millbrook"),
    ("9/29", "10:31 a.m.", "Driving", "Millbrook"),
    ("9/29", "1:50 p.m.", "Off Duty", "rest area, Dunmore Pass"),
    ("9/29", "2:25 p.m.", "Driving", "Dunmore Pass"),
    ("9/29", "7:40 p.m.", "Sleeper Berth", "Redwater Truck Stop, Calder"),
    ("9/30", "3:45 a.m.", "On Duty", "Redwater Truck Stop, Calder"),
    ("9/30", "4:05 a.m.", "Driving", "Calder"),
    ("9/30", "6:20 a.m.", "On Duty", "Bayline Produce, Port Selden"),
]

# Exhibit 6: the fuel card transactions of the trip.
FUEL = [
    ("9/28", "12:22 p.m.", "Ridgeford yard pump 2", "tractor", 112.4, 3.899),
    ("9/28", "9:52 p.m.", "Cable Junction Fuel", "tractor", 96.1, 4.059),
    ("9/29", "10:09 a.m.", "Crossline Travel Plaza", "reefer", 38.2, 4.119),
    ("9/29", "10:14 a.m.", "Crossline Travel Plaza", "tractor", 71.7, 4.119),
    ("9/29", "6:02 p.m.", "Calder Fuel Center", "tractor", 88.9, 4.289),
    ("9/30", "12:48 p.m.", "Port Selden Truck Stop", "tractor", 64.0, 4.349),
    ("9/30", "12:55 p.m.", "Port Selden Truck Stop", "reefer", 19.6, 4.349),
]

# Exhibit 16: cartons sold to Bayline by month, season by season.
LEDGER_MONTHS = ["September", "October", "November", "December", "January", "February", "March"]
LEDGER = {}
for _y, _base in ((2018, 2640), (2019, 3050), (2020, 3410), (2021, 2980)):
    for _i, _m in enumerate(LEDGER_MONTHS):
        _cartons = _base + ((_i * 37 + _y) % 9) * 61 - abs(_i - 2) * 212
        if _y == 2021 and _i >= 1:
            _cartons = 0
        LEDGER[(_y, _m)] = (_cartons, round(_cartons * (58.25 + (_y - 2018) * 1.35 + _i * 0.4), 2))


# Exhibit 15: Bayline's purchase orders to Tillbrook for the 2021 season.
PURCHASE_ORDERS = []
for _i in range(12):
    _day = 6 + _i * 7
    _month, _dom = ("September", _day) if _day <= 30 else ("October", _day - 30) if _day <= 61 else \
        ("November", _day - 61)
    _variety = ["Honeycrisp", "Gala", "Bosc", "Honeycrisp", "d'Anjou", "Gala"][_i % 6]
    _cartons = [924, 840, 672, 1008, 588, 882][_i % 6]
    _price = {"Honeycrisp": 62.00, "Gala": 41.50, "Bosc": 64.75, "d'Anjou": 52.25}[_variety]
    if _i < 3:
        _status = "received"
    elif _i == 3:
        _status = "rejected"
    else:
        _status = "cancelled"
    PURCHASE_ORDERS.append(("BPD-21-%04d" % (4410 + _i * 3), "%s %d" % (_month, _dom), _variety, _cartons,
                            _price, _status))

# Service history of the reefer unit on trailer 5318.
SERVICE = [
    ("March 3, 2021", "annual service, belts, filters, oil", "none"),
    ("April 19, 2021", "door switch replaced", "none"),
    ("June 8, 2021", "pre-season check, refrigerant pressures", "none"),
    ("June 30, 2021", "fuel filter replaced", "none"),
    ("July 22, 2021", "return air sensor check", "within half a degree"),
    ("August 16, 2021", "alternator belt", "none"),
    ("September 9, 2021", "250-hour service", "none"),
    ("October 1, 2021", "download after shutdown, fuel system check", "no leak, no fault"),
    ("October 4, 2021", "sensor calibration, return and discharge air", "both within half a degree"),
    ("November 18, 2021", "defrost damper", "none"),
]


def money(x):
    return "${:,.2f}".format(x)


def number(x):
    return "{:,}".format(x)


# --------------------------------------------------------------------------
# Pages every transcript shares.

def caption(t, title, subtitle, when, place):
    lines = [
        "       IN THE SUPERIOR COURT OF THE STATE OF WASHINGTON",
        "                 IN AND FOR BRENNER COUNTY",
        "",
        "TILLBROOK ORCHARDS, LLC, a Washington     )",
        "limited liability company,                )",
        "                                          )",
        "                  Plaintiff,              )",
        "                                          )  " + CASE_NO,
        "          vs.                             )",
        "                                          )",
        "HARLAN FREIGHT LINES, INC., a Washington  )",
        "corporation,                              )",
        "                                          )",
        "                  Defendant.              )",
        "__________________________________________)",
        "",
    ]
    for line in lines:
        t.line(line)
    t.center(title)
    if subtitle:
        t.center(subtitle)
    t.line()
    t.center(when)
    t.line()
    for p in place:
        t.center(p)
    t.line()
    t.line("Reported by:  %s, %s" % (REPORTER, REPORTER_CCR))
    assert len(t.lines) <= LINES_PER_PAGE, "caption longer than a page"
    t.new_page()


def appearances(t, extra=()):
    for line in APPEARANCES:
        t.line(line)
    for line in extra:
        t.line(line)
    t.new_page()


def index_page(t, witness, examinations, exhibits, marks):
    # Page numbers come from a first pass over the same text (marks).
    t.center("I N D E X")
    t.line()
    t.line("WITNESS" + " " * 45 + "PAGE")
    t.line(witness)
    for label, key in examinations:
        t.line(("     %-44s%7s" % (label, marks.get(key, ""))).rstrip())
    t.line()
    t.center("E X H I B I T S")
    t.line()
    t.line("NO.   DESCRIPTION" + " " * 31 + "MARKED")
    for n in sorted(exhibits):
        t.line(("%-6d%-41s%9s" % (n, EXHIBITS[n], marks.get("ex%d" % n, ""))).rstrip())
    if not exhibits:
        t.line("      (None marked.)")
    t.new_page()


def exhibit(t, n, previously=False):
    if previously:
        t.paren("Deposition Exhibit %d, previously marked, was referred to." % n)
        return
    t.mark("ex%d" % n)
    t.paren("Deposition Exhibit %d was marked for identification." % n)


def admonitions(t, name, introduction, before):
    t.script("""
Q Good morning.  Would you state your full name for the record, please?
A %s
Q %s  Have you ever had your deposition taken before?
A %s
Q Let me go over a few ground rules so that we're on the same page.  The
  court reporter is taking down everything we say, so it's important that you
  answer out loud.  A nod of the head or an "uh-huh" doesn't come through on
  the transcript.  Do you understand?
A Yes.
Q It's also important that we not talk over each other.  Please wait until
  I've finished my question before you start your answer, and I'll try to
  wait until you've finished your answer before I ask the next one.  All
  right?
A All right.
Q If you don't understand a question, tell me and I'll rephrase it.  If you
  answer a question, I'm going to assume you understood it.  Is that fair?
A That's fair.
Q If you need a break at any time, just let me know.  The only thing I ask
  is that you not take a break while a question is pending.  Okay?
A Okay.
Q You understand that you're under oath today, the same oath you would take
  in a courtroom in front of a judge and jury?
A I do.
Q Is there any reason, any medication or illness or anything else, that
  would keep you from giving your best testimony today?
A No.
Q What did you do to prepare for today's deposition?
""" % (name, introduction, before))


def sworn(t, witness, counsel):
    t.center(witness + ",")
    t.line("having been first duly sworn to tell the truth, the whole")
    t.line("truth, and nothing but the truth, testified as follows:")
    t.line()
    t.center("EXAMINATION")
    t.by(counsel)


def opening(t, marks, witness, when, place, examinations, exhibits, counsel, extra_appearances,
            name, introduction, before):
    """Caption, appearances, index, oath and the usual admonitions, ending with
    the question how the witness prepared."""
    caption(t, "DEPOSITION OF " + witness, "", when, place)
    appearances(t, extra_appearances)
    index_page(t, witness, examinations, exhibits, marks)
    t.mark("x1")
    sworn(t, witness, counsel)
    admonitions(t, name, introduction, before)


def closing(t, witness, date_taken):
    t.new_page()
    witness_signature(t, witness, date_taken)
    reporter_certificate(t, "deposition of " + witness.upper(), date_taken)


def witness_signature(t, witness, date_taken):
    t.center("WITNESS CERTIFICATE")
    t.line()
    t.line("     I, %s, have read the foregoing" % witness)
    t.line("transcript of my deposition taken on %s, and" % date_taken)
    t.line("it is a true and correct record of my testimony, with the")
    t.line("exceptions, if any, noted on the attached errata sheet.")
    t.line()
    t.line()
    t.line("Dated ____________________       ______________________________")
    t.line("                                 " + witness.upper())
    t.new_page()


def reporter_certificate(t, what, date_taken, signature_reserved=True):
    t.center("REPORTER'S CERTIFICATE")
    t.line()
    t.wrap("     ", "I, %s, a Certified Court Reporter in and for the State of "
                    "Washington, do hereby certify:" % REPORTER)
    t.wrap("     ", "That the foregoing %s was taken before me on %s, at the time and "
                    "place therein set forth; that the testimony and proceedings were "
                    "reported stenographically by me and thereafter transcribed under my "
                    "direction; and that the foregoing transcript is a true and accurate "
                    "record of the testimony and proceedings had." % (what, date_taken))
    if signature_reserved:
        t.wrap("     ", "That reading and signing of the transcript was requested.")
    t.wrap("     ", "I further certify that I am not a relative or employee of any "
                    "attorney or party to this action, nor financially interested in its "
                    "outcome.")
    t.line()
    t.line("                        ______________________________")
    t.line("                        %s" % REPORTER.upper())
    t.line("                        %s" % REPORTER_CCR)
    t.new_page()


# --------------------------------------------------------------------------
# Deposition of Marguerite Ann Tillbrook (AMICUS layout).

def depo_tillbrook(marks):
    t = Transcript("Tillbrook, Marguerite - Deposition 2022-05-10", "amicus")
    opening(t, marks, "MARGUERITE ANN TILLBROOK", "Tuesday, May 10, 2022, 9:04 a.m.",
            ["Offices of Greer Hollis & Vance LLP", "220 Larkspur Avenue, Suite 400", "Kessler Falls, Washington"],
            [("Examination by Ms. Marchbanks", "x1"), ("Examination by Mr. Greer", "x2"),
             ("Further Examination by Ms. Marchbanks", "x3")],
            [1, 2, 10, 11, 15, 16, 21], MARCHBANKS, ["", "Also Present:  Renata Solis-Whitaker"],
            "Marguerite Ann Tillbrook.",
            "My name is Celia Marchbanks.  I represent Harlan Freight Lines in this "
            "lawsuit, and I'll be asking you questions this morning.",
            "Once, about twelve years ago, in a dispute over a water right.  It "
            "settled before trial.")
    t.script("""
A I met with Mr. Greer on two occasions, last Thursday and yesterday
  afternoon, and I looked through some of the documents.
Q Without telling me what you and Mr. Greer discussed, which documents did you
  look at?
A The rate confirmation, the bill of lading, Owen's temperature log, the
  inspection certificate, and our claim letter.
Q Did you talk to anyone other than your lawyer about your deposition?
A My son Jonah knows I'm here today.  We didn't talk about the substance of
  it.
Q Did you bring any documents with you this morning?
A No.
Q Let's start with some background.  How old are you, Ms. Tillbrook?
A Fifty-eight.
Q Where do you live?
A 1140 Orchard Bench Road, Alder Creek.
Q How long have you lived there?
A All my life, except for the four years I was away at school.  It's the
  house my grandfather built.
Q Tell me about your education after high school.
A I have a bachelor of science in horticulture.  I graduated in 1986.
Q Any education after that?
A Extension courses over the years, pest management, food safety
  certification, that kind of thing.  No degree.
Q What did you do after you graduated?
A I came home and went to work in the orchard.  My father was running it
  then.  I did a little of everything, pruning crews, the spray program,
  and eventually the packing side.
Q What is your position with Tillbrook Orchards today?
A I'm the managing member.
Q How long have you held that position?
A Since 2009, when my father retired.
Q Who are the members of the LLC?
A I am, my son Jonah, and my brother Russell.  Russell isn't involved in the
  day-to-day.  He lives in Spokane.
Q What are your duties as managing member?
A Everything that doesn't get done by somebody else.  I handle the sales, the
  contracts with our buyers, the finances, and I work with Owen and the
  packinghouse on scheduling.  Jonah runs the field operations.
Q Describe the business for me.  What does Tillbrook Orchards grow?
A Apples and pears.  We farm about 412 acres.  Roughly 300 of that is apples,
  mostly Honeycrisp and Gala with some Fuji, and the rest is pears, Bosc and
  d'Anjou.
Q Do you pack your own fruit?
A We do.  We built the packinghouse in 1998, and we've expanded it twice since.
  We pack our own fruit and a little for two neighbors.
Q How many employees does the company have?
A Thirty-eight year-round.  During harvest we go up to about 140.
Q Who are your customers?
A Mostly produce distributors and a few retail chains.  Bayline Produce
  Distributors in Port Selden has been one of our larger customers.  We also
  ship to distributors in Portland, Denver and Salt Lake.
Q How long had Bayline been a customer?
A Since 2014.
Q Approximately what share of your fresh sales went to Bayline?
A In a typical year, around eighteen percent.
Q Did you have a written contract with Bayline?
A Not a single master contract.  They issued purchase orders through the
  season under what they called their program.  We'd agree on volumes and
  pricing in August, and the purchase orders would follow week by week.
Q I'd like to turn to your company's relationship with Harlan Freight Lines.
  When did Tillbrook first use Harlan?
A In 2017, I believe.  Our regular carrier had retired a couple of trucks and
  couldn't cover our California loads.
Q How were loads with Harlan arranged?
A We'd call or e-mail dispatch, usually Renata, with the pickup date, the
  destination and the product, and Harlan would send a rate confirmation.
Q By Renata you mean Renata Solis-Whitaker, who's here today?
A Yes.
Q How many loads a season did Harlan carry for Tillbrook?
A Between twenty-five and thirty-five, depending on the year.
Q Before September of 2021, had you had any problems with a Harlan load?
A Nothing serious.  A late arrival now and then.
Q Had any Tillbrook load carried by Harlan ever been rejected by a receiver?
A No.
Q Had any Tillbrook load carried by anyone been rejected?
A Once that I can recall, in 2019, a load of Gala to Denver that the receiver
  said was out of grade on size.  That was a packing issue, not a temperature
  issue, and we took it back and repacked it.
Q Let's look at the documents for the load at issue.
""")
    exhibit(t, 1)
    t.script("""
@ MS. MARCHBANKS
Q Ms. Tillbrook, I've handed you what's been marked as Exhibit 1.  Do you
  recognize it?
A Yes.  It's the rate confirmation from Harlan for the Bayline load on
  September 28th.
Q How do you know it's the rate confirmation for that load?
A It has the load number, HFL-21-09-3317, the pickup date, and Bayline as the
  consignee.
Q Who at Tillbrook received this document?
A It was e-mailed to me and to Owen on September 24th.
Q Did you review it when you received it?
A I looked at it.  I check the rate and the dates.
Q What was the rate?
A $4,850, flat.
Q Please look at the box labeled "Special Instructions."  Would you read that
  into the record?
A "Reefer:  continuous run, set point 33 degrees F.  Precool trailer prior to
  arrival.  Driver to verify product temperature before loading.  Bayline
  program load, must deliver 9/30 a.m."
Q Do you know who wrote those instructions?
A They're on Harlan's form.  I assume Renata typed them in from what Owen
  told her.
:MR. GREER: Objection.  Calls for speculation.
@ MS. MARCHBANKS
Q What did you understand "Driver to verify product temperature before
  loading" to mean?
A That the driver would check that the fruit was cold before it went on his
  truck.
Q Do you know whether the driver did that on September 28th?
A I wasn't there.  Owen says he didn't.
Q And what did you understand "Bayline program load" to mean?
A That it was one of the loads under Bayline's season program.  Renata knew
  that.  We'd told Harlan more than once that the Bayline loads were our most
  important loads and had to arrive on time and in good condition.
Q When did you tell Harlan that?
A I told Renata personally at the start of the 2020 season and again in
  2021.  I believe it's in some e-mails as well.
""")
    exhibit(t, 2)
    t.script("""
@ MS. MARCHBANKS
Q Exhibit 2 is the bill of lading for the shipment.  Have you seen it before?
A Yes.
Q Who prepares the bill of lading?
A The packinghouse office prepares it from the pick ticket.  Owen or one of
  the shipping clerks.
Q Please look at the lower left corner.  There's a stamp that reads "Shipper
  Load and Count."  Do you see that?
A I do.
Q Who put that stamp on the bill of lading?
A Our office.  It goes on all of our bills of lading.
Q What do you understand it to mean?
A That we loaded the trailer and counted the cartons, and the driver didn't
  count them himself.
Q Does it mean anything as to the condition of the fruit?
:MR. GREER: Objection.  Calls for a legal conclusion.
:THE WITNESS: I don't think so.  It's about the count.
@ MS. MARCHBANKS
Q Below that there's a line that reads "Pulp temperature at loading," and the
  entry is "33-35 F."  Who wrote that?
A That's Owen's handwriting.
Q Do you know where the numbers came from?
A From his log.  He probes every pallet before it goes on the truck.
Q Do you have any personal knowledge of the pulp temperature of this fruit on
  September 28th?
A Only what Owen recorded.  I wasn't at the packinghouse that afternoon.
Q Where were you?
A I was at a growers' meeting in Kessler Falls until about six, and then I
  went home.
Q When did you first learn that there was a problem with the load?
A On the morning of the 30th.  Gordon Feeney from Bayline called me at about
  five after eight.
Q What did he say?
:MR. GREER: Objection.  Hearsay.  You can answer.
:THE WITNESS: He said the load had come in warm and the pears were breaking
  down, and that Bayline was rejecting it.  He said the trailer had been
  running but the fruit was in the high forties and low fifties.
@ MS. MARCHBANKS
Q What did you do after that call?
A I called Owen, and then I called Harlan.  I got the dispatch line and asked
  for Renata.  She wasn't in yet, so I spoke to someone else, a man whose name
  I don't remember, and he said he'd have her call me.
Q Did she call you?
A Around nine-thirty.
Q What was said in that call?
A She told me that the reefer had shut down during the driver's break because
  it ran out of fuel, and that it had been off for several hours before the
  driver restarted it.
Q Did she use those words, "ran out of fuel"?
A Those were her words, yes.  I remember because I asked her how that could
  possibly happen on a load like this one.
Q What did she say?
A She said she was looking into it.
Q Did Ms. Solis-Whitaker say anything else in that call?
A She said the driver told her the fruit was warm when it was loaded.  I told
  her that wasn't true and that we had the log.
Q Did you do anything else that morning?
A I asked Bayline to call for an inspection so there would be an independent
  record, and I authorized them to find a salvage buyer if the inspection
  confirmed the condition.
""")
    exhibit(t, 10)
    t.script("""
@ MS. MARCHBANKS
Q Exhibit 10 is a letter dated October 18, 2021, on Tillbrook letterhead.  Is
  that your signature at the end?
A Yes.
Q What is this letter?
A Our claim to Harlan for the loss of the load.
Q Who drafted it?
A I did, with help from our bookkeeper on the numbers.
Q The letter claims $60,167.00.  How did you arrive at that figure?
A The invoice value of the fruit, $58,212.00, plus the freight we'd paid
  Harlan, $4,850, plus the inspection fee of $285, less the $3,180 we got for
  the salvage.
Q How was the invoice value determined?
A 588 cartons of Honeycrisp at $62.00 and 336 cartons of Bosc at $64.75.
  Those were the prices on Bayline's purchase order.
Q Does the claim include anything for lost profits?
A Not in this letter.  At the time we didn't know yet that Bayline would
  cancel the program.
""")
    exhibit(t, 11)
    t.script("""
@ MS. MARCHBANKS
Q Exhibit 11 is a letter from Harlan dated December 2, 2021.  You received
  this letter?
A Yes.
Q What is your understanding of it?
A Harlan denied the claim.
Q The letter gives three reasons.  The first is that the load was shipper
  load and count.  The second is that, according to the driver, the product
  was loaded at temperatures above those required.  The third is that the
  shipper failed to note any exception on the bill of lading.  Do you see
  that?
A I see it.  None of it is true as far as the temperature goes.
Q Did you respond to this letter?
A I called Mr. Greer.
Q Let's talk about the lost profits you are now claiming.  When did Bayline
  cancel the program?
A On October 12th, 2021, Carla Benedetti-Shaw, who is Bayline's buyer, called
  me and said they were moving the rest of the season to another grower.
Q Did she give a reason?
A She said their customers had been shorted during a promotion because of the
  rejected load, and they couldn't take the risk.
Q Was anything put in writing?
A She sent an e-mail the same day confirming the cancellation of the
  remaining purchase orders.
""")
    exhibit(t, 15)
    exhibit(t, 16)
    t.script("""
@ MS. MARCHBANKS
Q Exhibit 16 is a summary headed "Tillbrook Orchards, Sales to Bayline Produce
  Distributors, 2018 through 2021."  Who prepared this document?
A Our bookkeeper, Dolores Quist, from our accounting records, at my request.
Q When?
A In March of this year.
Q I'd like to go through it with you.  It's organized by season and month.
  Is that right?
A Yes.  Our season runs from September through the following March.
""")
    ledger_walkthrough(t)
    t.script("""
Q So after September of 2021 there were no further sales to Bayline?
A None.  The program was cancelled.
Q Did you sell the fruit that would have gone to Bayline to someone else?
A Some of it.  We sold most of it, but at lower prices, and some of the
  Honeycrisp went to the processor because we couldn't place it before the
  storage window ran out.
Q Have you calculated the difference?
A Our accountant prepared a schedule.  I went over it with him.
""")
    exhibit(t, 21)
    t.script("""
@ MS. MARCHBANKS
Q Exhibit 21 is headed "Tillbrook Orchards, Lost Profits, Bayline Program,
  2021-2022 Season."  Is this the schedule you mentioned?
A Yes.
Q Who prepared it?
A Our outside accountant, Lyle Ostrander, with figures from Dolores.
Q I'd like to go through the first page.
A All right.
""")
    lost_profits_walkthrough(t)
    t.script("""
Q The cartons on this schedule, the ones Bayline "would have bought," where do
  those numbers come from?
A From the program volumes we agreed with Carla in August.
Q Is that agreement in writing?
A There's an e-mail from Carla with the volumes by month.
Q The program wasn't a commitment by Bayline to buy those volumes, was it?
:MR. GREER: Objection.  Calls for a legal conclusion.
:THE WITNESS: In seven years they always bought what they said they would.
@ MS. MARCHBANKS
Q Has Bayline resumed buying from Tillbrook?
A They bought six loads at the end of the 2022 season, in February.  Spot
  purchases, not a program.
Q Is it your position that Harlan is responsible for Bayline's decision?
:MR. GREER: Objection.  Form.
:THE WITNESS: It's my position that if Harlan had kept the reefer running, the
  load wouldn't have been rejected and we wouldn't have lost the program.
@ MS. MARCHBANKS
Q Did Bayline ever tell you that the rejection was the only reason for the
  cancellation?
A Carla said it was the reason.  I don't know what else went on inside
  Bayline.
Q Did you ever discuss with anyone at Harlan, before September 28, 2021, that
  Tillbrook would lose the Bayline program if a load was rejected?
A Not in those words.  I told Renata these were program loads and that the
  program was important to us.
Q Anything more specific than that?
A I told her in 2020 that Bayline was about a fifth of our business.
Q Was that in writing?
A I don't believe so.  It was on the phone.
:MS. MARCHBANKS: Let's take a short break.
:MR. GREER: Sure.
(Recess taken from 10:31 a.m. to 10:44 a.m.)
@ MS. MARCHBANKS
Q Ms. Tillbrook, you understand you're still under oath?
A Yes.
Q I want to ask you about the precooling of fruit at the packinghouse.  What
  is your understanding of how fruit is brought down to shipping temperature?
A Apples come out of storage already cold.  The Honeycrisp on this load came
  out of our regular cold storage rooms at about 33 degrees.  Pears are held
  in cold storage too.  After packing, the cartons go through the forced-air
  tunnel and then into the shipping cooler until they're loaded.
Q How long are cartons held in the shipping cooler before loading?
A It depends on the schedule.  Usually overnight.  The policy is that nothing
  ships that hasn't been in the cooler at least six hours after packing.
Q Is that policy written down?
A It's in our shipping procedures manual.
Q Were you personally involved in the packing or loading of this load?
A No.
Q So everything you know about the condition of the fruit at loading comes
  from Mr. Castellane and his records?
A And from thirty-five years of doing this.  But for this particular load,
  yes, from Owen.
Q Do you know whether anyone at Tillbrook checked the temperature display on
  the trailer before loading began?
A Owen told me he did.
Q Do you know what it read?
A He told me it was 34 on the return air.
Q Did he write that down?
A I believe he noted it on the loading log.
Q Ms. Tillbrook, had Tillbrook ever been told by Harlan that it needed to
  provide fuel instructions or anything of that kind for the reefer unit?
A No.  That's the carrier's job.
Q Do you know what the Harlan driver handbook says about reefer fuel?
A I've never seen it.
Q Other than the load we've been discussing, are you claiming that Harlan
  mishandled any other Tillbrook shipment?
A No.
Q Ms. Tillbrook, is there anything about your testimony this morning that you
  would like to change or add to?
A No.
:MS. MARCHBANKS: I'll pass the witness for now.
""")
    t.mark("x2")
    t.script("""
=EXAMINATION
@ MR. GREER
Q Ms. Tillbrook, just a few questions.  You were asked about the shipper load
  and count stamp on the bill of lading.  In your years in the business, have
  you ever known that stamp to be used for anything other than the count?
:MS. MARCHBANKS: Objection.  Form.  Foundation.
:THE WITNESS: No.  Every grower I know uses it.  It's about the piece count.
@ MR. GREER
Q You were asked about the "Driver to verify product temperature" instruction
  in Exhibit 1.  If a Harlan driver believed fruit was too warm to load, what
  would you expect him to do?
:MS. MARCHBANKS: Objection.  Calls for speculation.
:THE WITNESS: Tell Owen, refuse the load or have it noted on the bill of
  lading, and call his dispatcher.  That's what drivers do.  I've seen it
  happen, not with our fruit but at other sheds.
@ MR. GREER
Q Did any Harlan driver ever refuse a Tillbrook load as too warm?
A Never.
Q Did anyone from Harlan tell you before September 30th that the fruit had
  been warm at loading?
A No.  The first I heard of that was from Renata on the phone that morning,
  after the load had already been rejected.
Q In the thirty-five years you've been in the business, how many loads
  shipped from your packinghouse have been rejected for temperature?
A None, before this one.
Q You were asked whether you told Harlan how important the Bayline program
  was.  Had Harlan carried other Bayline program loads for you?
A Yes.  Most of our Bayline loads in 2020 and 2021 went on Harlan trucks.
Q Do you know approximately how many?
A I'd guess thirty or more over the two seasons.  The loads are in our
  shipping records.
Q And the rate confirmations on those loads, did they carry the words
  "Bayline program load"?
A I believe they all did.  Renata started putting that on them in 2020.
:MR. GREER: That's all I have.
""")
    t.mark("x3")
    t.script("""
=FURTHER EXAMINATION
@ MS. MARCHBANKS
Q Ms. Tillbrook, you said Ms. Solis-Whitaker started putting "Bayline program
  load" on the rate confirmations.  Do you know why?
A I assume because we asked for those loads to be handled with priority.
Q Did anyone at Harlan ever agree to be responsible for Tillbrook's lost
  sales if a Bayline load was rejected?
:MR. GREER: Objection.  Calls for a legal conclusion.
:THE WITNESS: Nobody said those words.  They agreed to haul the fruit and keep
  it cold.
:MS. MARCHBANKS: Nothing further.
:MR. GREER: We'll read and sign.
(The deposition was concluded at 11:38 a.m.)
""")
    closing(t, "Marguerite Ann Tillbrook", "May 10, 2022")
    return t


def ledger_walkthrough(t):
    # The questions vary their wording as a careful examiner's would.
    asks = [
        "For %s of %d, how many cartons does the summary show?",
        "And %s %d?",
        "What about %s of %d?",
        "%s %d?",
    ]
    for y in (2018, 2019, 2020):
        t.q("Let's start with the %d season.  What does the summary show for September %d?" % (y, y)
            if y == 2018 else "Turning to the %d season, what does it show for September?" % y)
        for i, m in enumerate(LEDGER_MONTHS):
            year = y if i < 4 else y + 1
            cartons, amount = LEDGER[(y, m)]
            if i:
                t.q(asks[(i + y) % len(asks)] % (m, year))
            t.a("%s cartons, for %s." % (number(cartons), money(amount)))
            if (i + y) % 5 == 0:
                t.q("Were those all program sales, or were some spot purchases?")
                t.a("All program.  Bayline didn't buy from us on the spot market in those years.")
        total_c = sum(LEDGER[(y, m)][0] for m in LEDGER_MONTHS)
        total_a = sum(LEDGER[(y, m)][1] for m in LEDGER_MONTHS)
        t.q("And the total for the %d season?" % y)
        t.a("%s cartons, %s." % (number(total_c), money(total_a)))
    cartons, amount = LEDGER[(2021, "September")]
    t.q("For September of 2021, the summary shows %s cartons, for %s.  Does that include the "
        "load that was rejected?" % (number(cartons), money(amount)))
    t.a("No.  That's what Bayline paid for.  The rejected load isn't in there.")


# --------------------------------------------------------------------------
# Deposition of Owen Castellane (page image with form feeds).

def depo_castellane(marks):
    t = Transcript("Castellane, Owen - Deposition 2022-05-11", "page-image")
    opening(t, marks, "OWEN PATRICK CASTELLANE", "Wednesday, May 11, 2022, 9:02 a.m.",
            ["Offices of Greer Hollis & Vance LLP", "220 Larkspur Avenue, Suite 400", "Kessler Falls, Washington"],
            [("Examination by Ms. Marchbanks", "x1"), ("Examination by Mr. Greer", "x2")],
            [3, 12, 22], MARCHBANKS, (),
            "Owen Patrick Castellane.",
            "Mr. Castellane, my name is Celia Marchbanks, and I represent Harlan Freight "
                "Lines.  We met briefly yesterday.",
            "No, this is my first time.")
    t.script("""
A I met with Mr. Greer for about an hour on Monday.  I read through my
  loading log again and the e-mails I sent to Harlan.
Q Did you speak with Ms. Tillbrook about her deposition yesterday?
A She told me it was long.  That was about it.
Q Where do you work, Mr. Castellane?
A Tillbrook Orchards.  I'm the shipping supervisor at the packinghouse.
Q How long have you held that job?
A Eleven years this August.  Before that I worked on the packing line and
  then as a forklift driver, going back to 2006.
Q Any other employment before Tillbrook?
A I worked at a feed store in Alder Creek for a couple of years after high
  school.
Q What are your duties as shipping supervisor?
A I schedule the outbound loads, supervise the shipping crew, run the
  shipping coolers, check the trucks in and out, and sign the bills of
  lading.
Q How many people work under you?
A In the season, nine.  Two shipping clerks, five loaders and two cooler
  men.
Q Have you had any training in the handling of fresh fruit?
A On the job, mostly.  I've been to two postharvest short courses put on by
  the extension service, one on cooling and one on storage disorders.
Q Describe for me how fruit gets from the packing line to a truck.
A The cartons come off the line and get palletized, forty-two cartons to a
  pallet for these boxes.  The pallets are strapped and cornered and go into
  the forced-air tunnel.  After the tunnel they go into shipping cooler
  number two, which we hold at 32 to 33 degrees, until they're loaded.
Q How long are pallets in the forced-air tunnel?
A Depends on the product and how warm it came off the line.  For apples out
  of cold storage, four to six hours.  We run the tunnel until the probe in
  the center carton reads 34 or below.
Q Who decides when a pallet comes out of the tunnel?
A The cooler man on shift.  He probes and writes it on the tunnel sheet.
Q Are those tunnel sheets kept?
A For the season.  We turned ours over to Mr. Greer.
Q The fruit on this load, when was it packed?
A The Honeycrisp was packed on the 27th, the day before.  The Bosc was packed
  on the morning of the 27th as well, I believe.  It's on the pick ticket.
Q So the fruit had been in the cooler overnight before loading?
A At least overnight.  More like twenty-four hours for most of it.
""")
    exhibit(t, 22)
    t.script("""
@ MS. MARCHBANKS
Q Exhibit 22 is a set of tunnel cooling sheets for September 27, 2021.  Are
  these the tunnel sheets for the fruit on this load?
A Yes.  The pallet numbers in the left column are the load pallet numbers.  We
  write them on when we build the load.
Q Let's go through them.  For each pallet, tell me the time in, the
  temperature in, the time out and the temperature out.
A All right.
""")
    tunnel_walkthrough(t)
    t.script("""
Q So every pallet came out of the tunnel at 34.0 or below?
A Yes.  That's the rule.
Q Who made these entries?
A The cooler man on shift, Teodoro Ruiz, on the day shift, and then Ben Ashby
  for the ones that came out after 3:00.
""")
    exhibit(t, 3)
    t.script("""
@ MS. MARCHBANKS
Q Mr. Castellane, I've handed you Exhibit 3.  What is it?
A That's my loading log for the Bayline load on September 28th.
Q Is this in your handwriting?
A All of it except the carrier name at the top.  My clerk filled that in.
Q When did you fill it in?
A As the pallets were loaded.  I probe each pallet on the dock before it goes
  on the trailer and write the temperature down.
Q What instrument did you use?
A A digital probe thermometer.  We have three of them.  I used the one I
  carry on my belt.
Q When was that thermometer last calibrated before September 28th?
A That morning.  We ice-bath check them every morning in the season.  It read
  32.1 in the ice bath, which is within our tolerance.
Q Is that check written down anywhere?
A On the calibration sheet in the cooler office.  That was produced too.
Q How do you probe a pallet?
A I pick a carton from the second or third tier on the side that faced the
  cooler door, open it, and push the probe into the center of a fruit.  I
  wait until the reading settles, usually ten or fifteen seconds.
Q One fruit per pallet?
A One fruit per pallet, yes.
Q So for a pallet of 42 cartons, you'd be taking the temperature of one piece
  of fruit?
A That's right.  That's the industry practice as I know it.
Q Let's go through the log.  Starting at the top, what time did loading
  begin?
A The first pallet was probed at 3:16 p.m.
""")
    t.mark("pallets")
    pallet_walkthrough(t)
    t.script("""
Q So the range of the readings you recorded was from 32.8 to 34.9?
A Yes.
Q Did any pallet read above 35?
A No.
Q What did you do if a pallet read above 35?
A It goes back in the cooler.  It doesn't ship.  That's our rule.
Q Has that ever happened?
A A few times a season.  Usually with pears that went in the cooler late.
Q Was the driver present while you probed?
A He was around.  He was in and out of his cab.  He watched some of it.
Q What was the driver's name?
A Dale, I think.  I didn't know him.  He hadn't been to our dock before, as far
  as I know.
Q What time did the driver arrive?
A About 4:20.  The clerk checked him in.
Q Wait.  You said the first pallet was probed at 3:16.  Was the fruit probed
  before the trailer arrived?
A The first few pallets, yes.  I probe the pallets in the cooler as we stage
  them, and then again if they sit on the dock.  The ones on the log before
  4:20 were probed in the cooler doorway while we staged them.
Q So for those pallets, the temperature on the log is not the temperature at
  the time they went onto the trailer?
A It's within an hour of it.  The dock is refrigerated too, at about 40.
Q The dock is at 40 degrees?
A About that.  It's a cold dock with dock seals.  The pallets aren't in the
  sun or anything like that.
Q How long was the staged fruit on the dock before it was loaded?
A Some of it maybe forty-five minutes, an hour.
Q Did you probe those pallets again right before they were loaded?
A No.  Not the first ones.
Q Did the driver take any temperatures himself?
A Not that I saw.
Q Did he say anything to you about the temperature of the fruit?
A No.
Q Nothing at all?
A He asked if it was all going to fit in the nose.  That's about all he said
  to me.
Q Mr. Pruitt is expected to testify that he probed three cartons and got
  readings of 41, 44 and 46 degrees.  Do you have any knowledge of that?
:MR. GREER: Objection.  Form.  Misstates what the evidence will be.
:THE WITNESS: I never saw him probe anything.  If he did, he didn't tell me,
  and he didn't write anything on the bill of lading.
@ MS. MARCHBANKS
Q Were you on the dock the entire time from 4:20 until the trailer left?
A Pretty much.  I went into the office once to print the bill of lading.
Q How long were you in the office?
A Five minutes, maybe ten.
Q So it's possible the driver probed fruit while you were in the office?
A I suppose it's possible.  I don't know why he would have done it when I
  wasn't there.
Q Let's talk about the trailer.  What was its condition when it arrived?
A It looked fine.  Clean inside, no odor.  The unit was running.
Q Did you check the trailer's temperature before loading?
A I looked at the display on the front of the unit.  It read 34 return air
  and set point 33.
Q Did you record that?
A At the bottom of the log.  "Trailer precooled, RA 34, SP 33, continuous."
  You can see it there.
Q What time did you make that note?
A I don't remember exactly.  Right when he backed in, before we opened the
  doors.
Q Did you check the fuel gauge on the reefer unit?
A No.  That's not something we check.  The carrier handles the unit.
Q Did you notice anything unusual about the unit?
A No.
Q What time was loading completed?
A The last pallet went on at 6:02, and the doors were closed and sealed by
  about 6:15.
Q Who sealed the doors?
A I did, with our seal, number 0471822.  It's on the bill of lading.
Q When did the driver sign the bill of lading?
A Right after the doors were sealed.  He signed it in the office.
Q Did he say anything when he signed it?
A Not that I remember.  He asked for directions to the interstate, because of
  the road work on Bench Road.
""")
    exhibit(t, 12)
    t.script("""
@ MS. MARCHBANKS
Q Exhibit 12 is a group of e-mails.  The first is from you to Ms. Solis-
  Whitaker on September 23rd.  Do you see that?
A Yes.
Q Would you read the second paragraph?
A "Bayline program load 22 plts, 14 Honeycrisp 8 Bosc.  Need reefer precooled
  to 33 and running continuous, not cycle.  Bayline wants delivery first thing
  30th.  Please send a driver who knows produce."
Q Why did you ask for "a driver who knows produce"?
A Because the last couple of Harlan drivers hadn't loaded produce before.  One
  had his unit on cycle-sentry when he showed up.
Q When was that?
A August, on a Gala load to Denver.
Q Did you complain to Harlan about that?
A I told Renata.  She said she'd make sure it didn't happen again.
Q The next e-mail is from Ms. Solis-Whitaker on September 24th, responding
  "Will do, Dale is one of our best reefer drivers."  You received that?
A Yes.
Q And the last e-mail in the exhibit is from you on September 30th at 10:14
  a.m.  Would you read it?
A "Renata, we loaded this fruit at 33-35 and I have the log to prove it.  Your
  driver never said a word to me about warm product.  Please send me the unit
  download."
Q Did Harlan send you the unit download?
A Not to me.  I saw it later when the lawyers had it.
Q Was the fruit on this load any different from the fruit Tillbrook shipped
  to Bayline on other loads that season?
A No.  Same fruit, same lots.  We shipped two other loads from the same lots
  that week, one to Bayline on the 26th and one to Portland on the 29th.
Q Did either of those loads have any problem?
A No.  Both arrived fine.
:MS. MARCHBANKS: Let's go off the record for a moment.
(Discussion off the record.)
@ MS. MARCHBANKS
Q Mr. Castellane, I have just a few more questions.  After the load was
  rejected, did anyone at Tillbrook investigate what happened on the dock on
  September 28th?
A I talked to my crew.  Nobody saw the driver probe anything.
Q Did you write anything down about those conversations?
A No.
Q Did anyone at Tillbrook ever check whether the thermometer you used was
  accurate after the load was rejected?
A I checked it again in the ice bath on the 30th.  It read 32.0.
Q Is that on the calibration sheet?
A It should be.  Every morning is on there.
:MS. MARCHBANKS: That's all I have for now.  I may have some follow-up.
""")
    t.mark("x2")
    t.script("""
=EXAMINATION
@ MR. GREER
Q Mr. Castellane, you were asked about the pallets you probed before the
  trailer arrived.  Were any of those pallets out of refrigeration at any time
  between the cooler and the trailer?
A No.  The cooler opens onto the dock, and the dock is refrigerated.  They go
  straight from one to the other.
Q In your experience, how much would the pulp temperature of a carton of
  apples at 33 degrees rise in an hour on a 40-degree dock?
:MS. MARCHBANKS: Objection.  Foundation.  Calls for expert testimony.
:THE WITNESS: Hardly at all.  A few tenths, maybe.  Fruit that's cold all the
  way through takes a long time to warm up, especially in a full pallet.
@ MR. GREER
Q If the driver had told you the fruit was warm, what would you have done?
A I'd have probed it again in front of him, and if it was warm I'd have pulled
  it off and put it back in the cooler.  We'd have rescheduled the load.
Q Has a driver ever told you that fruit was too warm to load?
A Yes, a few times over the years.
Q What happened?
A We probed it together.  Usually it was fine, and he'd write the readings on
  the bill of lading himself.  Once it wasn't, and we held it back.
Q When a driver has a concern about temperature, where does it usually get
  written down?
A On the bill of lading, above his signature.  Drivers know to do that.
Q Is there anything written above Mr. Pruitt's signature on Exhibit 2?
A No.  Just his name, the date and 6:20 p.m.
:MR. GREER: Thank you.  That's all.
:MS. MARCHBANKS: Nothing further.
:MR. GREER: We'll read and sign.
(The deposition was concluded at 11:06 a.m.)
""")
    closing(t, "Owen Patrick Castellane", "May 11, 2022")
    return t


def tunnel_walkthrough(t):
    for i, (n, t_in, temp_in, t_out, temp_out) in enumerate(TUNNEL):
        if i == 0:
            t.q("Pallet 1?")
            t.a("In at %s at %.1f, out at %s at %.1f." % (t_in, temp_in, t_out, temp_out))
            continue
        t.q(["Pallet %d?", "And pallet %d?", "Pallet %d."][i % 3] % n)
        if i % 2:
            t.a("In %s, %.1f.  Out %s, %.1f." % (t_in, temp_in, t_out, temp_out))
        else:
            t.a("%s in at %.1f, %s out at %.1f." % (t_in, temp_in, t_out, temp_out))


def pallet_walkthrough(t):
    ask = ["Pallet %d?", "What about pallet %d?", "And pallet %d?", "Pallet number %d?"]
    for i, p in enumerate(PALLETS):
        if i == 0:
            t.q("Let's take them one at a time.  Pallet 1, what does the log show?")
            t.a("Pallet 1, Honeycrisp, 42 cartons, %.1f degrees at %s." % (p["load"], p["load_time"]))
            continue
        if i == 14:
            t.q("Pallet 15 is the first pallet of pears?")
            t.a("Yes.  Pallets 15 through 22 are the Bosc.  Pallet 15 read %.1f at %s."
                % (p["load"], p["load_time"]))
            t.q("Were the pears loaded in the rear of the trailer?")
            t.a("Yes.  Bayline wanted the pears at the doors so they could pull them first.")
            continue
        t.q(ask[i % len(ask)] % p["n"])
        if i % 3 == 0:
            t.a("%.1f, at %s." % (p["load"], p["load_time"]))
        elif i % 3 == 1:
            t.a("%s, 42 cartons, %.1f degrees, %s." % (p["fruit"], p["load"], p["load_time"]))
        else:
            t.a("%.1f degrees.  %s." % (p["load"], p["load_time"]))
        if i in (5, 11, 19):
            t.q("Is there anything else written next to that pallet?")
            t.a("Just my initials, like the others.")


# --------------------------------------------------------------------------
# Deposition of Dale Everett Pruitt (Summation layout).

def depo_pruitt(marks):
    t = Transcript("Pruitt, Dale - Deposition 2022-06-14", "summation")
    opening(t, marks, "DALE EVERETT PRUITT", "Tuesday, June 14, 2022, 9:30 a.m.",
            ["Offices of Doyle Marchbanks PLLC", "1800 Ferris Street, Tenth Floor", "Ridgeford, Washington"],
            [("Examination by Mr. Greer", "x1"), ("Examination by Ms. Marchbanks", "x2"),
             ("Further Examination by Mr. Greer", "x3")],
            [4, 5, 6, 14], GREER, ["", "Also Present:  Marguerite Tillbrook"],
            "Dale Everett Pruitt.",
            "Mr. Pruitt, my name is Nathaniel Greer.  I represent Tillbrook Orchards, "
                "the plaintiff in this case.",
            "One time, in a car accident case.  I was a witness.  That was maybe 2015.")
    t.script("""
A I met with Ms. Marchbanks twice, and I looked at my logs and the download
  from the reefer.
Q How long did you meet with Ms. Marchbanks?
A The first time maybe two hours.  Yesterday about an hour and a half.
Q Did anyone else attend those meetings?
A Renata was there for part of the first one.
Q Did you talk to Ms. Solis-Whitaker about this case outside of those meetings?
A Not really.  She told me I'd be getting a notice for this.
Q Where do you live, Mr. Pruitt?
A 3307 West Holcomb Street, Ridgeford.
Q How old are you?
A Forty-six.
Q Do you hold a commercial driver's license?
A Class A, since 2004.
Q Any endorsements?
A Tanker and doubles.  No hazmat right now.  I let that one go.
Q Has your license ever been suspended?
A No.
Q Any accidents while driving commercially?
A One, in 2012.  I backed into a post at a dock in Boise.  Nobody was hurt.
Q Any moving violations in the last ten years?
A A speeding ticket in 2018, I think.  Nine over.
Q Who have you driven for?
A Kessel Transport from 2004 to 2010, dry van.  Then Northfork Carriers until
  2016, mostly flatbed.  Then Harlan since April of 2016.
Q What kind of freight do you haul for Harlan?
A Mostly reefer.  Produce, some frozen, some meat.
Q How much of your work for Harlan has been produce?
A In the fall, most of it.  Apples and pears out of the valley.  In the
  summer, cherries, and onions out of the basin.
Q Had you ever picked up at Tillbrook Orchards before September 28, 2021?
A I don't believe so.  I'd been to the sheds on either side of it.
Q What training did Harlan give you about operating reefer units?
A When I started there was a day of orientation with the shop foreman on the
  units, how to set them, pre-trip, downloads.  And they have the handbook.
Q Did you receive any training specific to produce?
A The handbook has a section on it.  And there was a safety meeting about
  pulp temperatures, I think in 2019.
Q What did you learn at that safety meeting?
A That you're supposed to probe the product if you can, and if it's warm you
  call dispatch and write it on the bills.
Q On September 28th, did you do a pre-trip inspection before you left the
  Ridgeford yard?
A Yes, at 12:05.
Q Did you fill out a report?
A On the tablet.  It's a checklist.
Q Ms. Marchbanks has produced a printout of it.  Let me read you the items and
  you tell me what you recorded.
A Okay.
""")
    pretrip_walkthrough(t)
    t.script("""
Q The item "reefer fuel" has no entry.  Why is that?
A I must have skipped it.  I looked at the gauge.
Q But you didn't record what it said?
A No.
""")
    exhibit(t, 14)
    t.script("""
@ MR. GREER
Q Mr. Pruitt, Exhibit 14 is Section 7 of the Harlan driver handbook,
  "Temperature-Controlled Freight."  Have you seen this before?
A Yes.
Q Did you receive a copy of the handbook when you were hired?
A Yes, and they give you the updates.  You sign for them.
Q Please look at section 7.4, "Reefer Fuel."  Would you read the first
  sentence?
A "Drivers must ensure that the reefer fuel tank is at least three-quarters
  full at the time of pickup and must not allow reefer fuel to fall below
  one-quarter tank at any time while loaded."
Q Did you follow that rule on September 28, 2021?
A I thought I had enough fuel.
Q That's not my question.  Was the reefer fuel tank at least three-quarters
  full when you picked up the load at Tillbrook?
A I don't believe it was three-quarters.  It was over half.
Q How do you know it was over half?
A I looked at the gauge on pre-trip in the yard.
Q Did you write that down?
A No.  There's no place to write that on the pre-trip.
Q Did you add reefer fuel before you left the Ridgeford yard?
A No.  The reefer pump at the yard was down that day.  It had a sign on it.
Q Did you tell anyone the reefer pump was down?
A The yard guy knew.  Everybody knew.
Q Did you tell dispatch you were leaving with less than three-quarters of a
  tank of reefer fuel?
A No.
Q Why not?
A I planned to fuel the reefer at Cable Junction.
Q Did you?
A No.  I fueled the tractor there.
Q Why didn't you fuel the reefer at Cable Junction?
A The reefer lane was blocked.  There was a truck broken down in it, and I
  didn't want to wait.  I figured I'd get it in Millbrook.
Q Section 7.4 goes on to say, "Reefer units must be run in continuous mode
  for all produce loads unless dispatch directs otherwise."  Was your unit in
  continuous mode for this load?
A Yes.  The rate confirmation said continuous.
Q How much fuel does a reefer unit burn per hour running continuous?
A It depends.  Maybe three-quarters of a gallon an hour, maybe a gallon when
  it's pulling down.
Q How big is the reefer tank on trailer 5318?
A Fifty gallons.
Q So at half a tank you'd have about twenty-five gallons?
A About that.
Q And at a gallon an hour that's about twenty-five hours?
A If it burned a gallon.  It shouldn't burn that much once it's down to
  temperature.
""")
    exhibit(t, 5)
    t.script("""
@ MR. GREER
Q Exhibit 5 is a printout from your electronic log for September 28th through
  September 30th.  Do you recognize it?
A Yes.  That's my ELD.
Q Let's walk through it.
A Okay.
""")
    t.mark("eld")
    eld_walkthrough(t)
    t.script("""
Q So you went into the sleeper berth at 2:26 a.m. at the Crossline Travel
  Plaza in Millbrook, and you didn't come out until 9:55 a.m.?
A That's right.  That was my ten-hour break.  Well, I split it.
Q When you went into the sleeper, what did the reefer fuel gauge read?
A I didn't look.
Q You didn't look?
A I was tired.  I'd been up since before eleven in the morning.  I checked the
  unit was running and the temperature was good.  It was reading 34.
Q Did you know at that point that you had not fueled the reefer since you
  left Ridgeford?
A Yes.
Q Did it occur to you to fuel the reefer before you went to sleep?
A It crossed my mind.  The reefer pumps at Crossline are on the far side, and
  I'd have had to pull out and come back around, and the lot was full.  I
  figured I'd do it in the morning.
Q Does the reefer unit have an alarm?
A It has alarms.  It beeps and the light comes on.
Q Can you hear the alarm from the sleeper berth?
A Not really.  Not with the truck running and the other trucks around.
Q Did anything wake you up during the night?
A No.
Q When you came out of the sleeper at 9:55, what did you find?
A The unit was off.  The display said low fuel shutdown.
Q What did the display show for the temperature?
A The return air was 58, I think.
Q What did you do?
A I pulled around to the reefer pumps and fueled it, and then I started it
  back up and it came on fine.
""")
    exhibit(t, 6)
    t.script("""
@ MR. GREER
Q Exhibit 6 is a report of the fuel card transactions for this trip.  Look at
  the third line.  What does it show?
A Crossline Travel Plaza, 9/29, 10:09 a.m., reefer fuel, 38.2 gallons.
Q So the reefer tank took 38.2 gallons?
A That's what it says.
Q The tank holds fifty gallons?
A Yes.
Q So when you filled it, there were about twelve gallons of fuel in it?
A It was empty.  It had shut down.  The last few gallons you can't draw from,
  because of where the pickup sits.
Q Then at the time you left Ridgeford, the tank had considerably less than
  half a tank in it, didn't it?
:MS. MARCHBANKS: Objection.  Form.  Argumentative.
:THE WITNESS: I don't know.  I know what the gauge said.
@ MR. GREER
Q After you restarted the unit, did you call dispatch?
A Yes.  I called Renata.
Q When?
A After I fueled the tractor, around 10:40.
Q What did you tell her?
A That the unit had shut down on low fuel while I was in the sleeper, and that
  I'd fueled it and it was running again and pulling down.
Q What did she say?
A She asked how long it had been off.  I said I didn't know.  She said she'd
  look at it on the computer, and to keep going.
Q Did she say anything about the fruit?
A She asked me if I'd probed it at pickup, and I told her what I told her the
  night before, that it was warm.
Q Let's go back to the night before.  You testified that you called Renata on
  the 28th.  When was that?
A After I left Tillbrook, around 6:40.
Q What did you tell her?
A I told her I was loaded and rolling, and that the product was warm, I'd got
  forties on it.
Q What were your exact words?
A I don't remember my exact words.  Something like "It's loaded, but it's
  warm, I got forty-one to forty-six."
Q What did she say?
A She said, "Did you put it on the bills?"  I said no.  She said okay, just
  keep an eye on the unit.
Q Did she tell you to go back?
A No.
Q Tell me how you probed the fruit.
A I have a probe thermometer I keep in the truck, a dial one.  After they'd
  loaded about half the trailer, I went up in the trailer and opened a box on
  three different pallets and stuck it in an apple.
Q Which pallets?
A I don't know the numbers.  One toward the nose, two in the middle.
Q Were they apples or pears?
A Apples, all three.  The pears weren't on yet.
Q What did you read?
A Forty-one, forty-four and forty-six.
Q Where were the people from Tillbrook when you did this?
A The forklift was going back and forth.  I don't know where the shipping guy
  was.
Q Did you tell anyone from Tillbrook what you read?
A I told the forklift driver it was warm.  He said it's been in the cooler.
Q Did you tell Mr. Castellane?
A I don't remember if I told him.  I told somebody.
Q When was your thermometer last calibrated?
A I don't know that it ever was.  It's a dial one.  It came with a kit.
Q Do you still have it?
A I think it's in my other truck.
Q Has anyone asked you for it since this lawsuit was filed?
A Ms. Marchbanks asked me about it.
:MS. MARCHBANKS: Don't tell him what we talked about.
:THE WITNESS: Okay.
@ MR. GREER
Q Mr. Pruitt, did you write the temperatures you read anywhere?
A No.
Q Not on the bill of lading?
A No.
Q Not on a piece of paper, not in a text message?
A No.
Q The handbook tells you to write warm readings on the bill of lading, doesn't
  it?
A It does.
Q Why didn't you?
A I didn't want to hold up the load.  They were pushing to get me out of there,
  and it was a program load, and I figured it would pull down.
Q Who was pushing you?
A The shipping guy.  He said Bayline needed it first thing on the 30th.
:MR. GREER: Let's take a break.
(Recess taken from 10:52 a.m. to 11:07 a.m.)
""")
    exhibit(t, 4)
    t.script("""
@ MR. GREER
Q Mr. Pruitt, Exhibit 4 is the download from the reefer unit on trailer 5318.
  Have you seen this document before?
A Ms. Marchbanks showed it to me.
Q Do you know how it was obtained?
A The shop downloads the unit with a laptop.  It keeps a record of everything.
Q This printout shows readings every hour.  Let's go through them.
A Okay.
""")
    reefer_walkthrough(t, "pruitt")
    t.script("""
Q So the unit's own record shows it was off from 3:52 a.m. until 10:17 a.m.
  on September 29th?
A That's what it shows.
Q Six hours and twenty-five minutes?
A Yes.
Q During that time, the return air went from about 34 to 58 degrees?
A About that.
Q And when you delivered the next morning the return air was still around 40?
A Around there.  It was still pulling down.
Q Mr. Pruitt, if the fruit had really been at 41 to 46 degrees when you left
  Tillbrook, would you expect the return air to be reading 34 by eleven that
  night?
:MS. MARCHBANKS: Objection.  Calls for expert testimony.
:THE WITNESS: I'm not an expert on that.  Return air isn't the fruit.
@ MR. GREER
Q Before September 28, 2021, had a reefer unit ever shut down on you for low
  fuel?
A Once, a few years ago, on an empty trailer.
Q Were you disciplined by Harlan in connection with this load?
A I got a written warning.
Q For what?
A For the reefer fuel, not fueling at three-quarters.
Q Did you get a copy of the warning?
A Yes.
Q Did it say anything about warm fruit?
A No.
:MR. GREER: I'll pass the witness.
""")
    t.mark("x2")
    t.script("""
=EXAMINATION
@ MS. MARCHBANKS
Q Mr. Pruitt, I have a few questions.  When you probed the three cartons at
  Tillbrook, where in the fruit did you put the probe?
A In the middle, about an inch in.
Q Did you let the needle settle?
A Yes.  I held it there till it stopped moving.
Q In your experience hauling produce out of the valley, what temperature
  is apple fruit usually at when you pick it up?
:MR. GREER: Objection.  Foundation.
:THE WITNESS: Low thirties.  Thirty-two, thirty-three.
@ MS. MARCHBANKS
Q Had you ever before read fruit in the forties at a pickup?
A A couple of times.
Q What did you do on those occasions?
A Called it in and wrote it on the bills.
Q Then why didn't you write it on the bills this time?
A Like I said, I didn't want to hold up the load.  I should have.
Q Did you tell Ms. Solis-Whitaker on the evening of the 28th that the fruit was
  warm?
A Yes, I did.
Q Are you sure that was on the 28th and not the next morning?
A I'm sure.  I told her both times.
:MS. MARCHBANKS: Nothing further.
""")
    t.mark("x3")
    t.script("""
=FURTHER EXAMINATION
@ MR. GREER
Q Mr. Pruitt, the call you made to Ms. Solis-Whitaker on the 28th lasted how
  long?
A Not long.  A couple of minutes.
Q And in that call you told her you were loaded and rolling?
A Yes.
Q Did you tell Mr. Castellane, before you signed the bill of lading, that the
  fruit was warm?
A I told somebody on the dock.
Q Not Mr. Castellane?
A I don't remember.
:MR. GREER: Nothing further.
:MS. MARCHBANKS: We'll read and sign.
(The deposition was concluded at 12:21 p.m.)
""")
    closing(t, "Dale Everett Pruitt", "June 14, 2022")
    return t


def model_walkthrough(t):
    for i, p in enumerate(PALLETS):
        predicted = round(p["deliver"] + ((p["n"] * 3) % 7 - 3) * 0.4, 1)
        if i == 0:
            t.q("Pallet 1?")
            t.a("The model predicts %.1f at 6:20 a.m. on the 30th.  Mr. Feeney measured %.1f."
                % (predicted, p["deliver"]))
            continue
        t.q(["Pallet %d?", "And pallet %d?", "Pallet %d, please."][i % 3] % p["n"])
        if i % 2:
            t.a("Predicted %.1f, measured %.1f." % (predicted, p["deliver"]))
        else:
            t.a("%.1f predicted, %.1f measured." % (predicted, p["deliver"]))
        if i in (14, 21):
            t.q("Why is the difference larger for the pears at the rear?")
            t.a("The rear pallets see the most air movement and the most heat through "
            "the doors, and the model treats the door area only approximately.  "
                "Even so, the difference is within two degrees.")


def call_walkthrough(t):
    for i, (day, clock, way, who, length, note) in enumerate(CALLS):
        t.q("What is the %s call on the list?" % ["first", "next", "following"][min(i, 2)] if i % 2 == 0
            else "And the next one?")
        t.a("%s at %s, %s, %s, %s." % (day, clock, way, who, length))
        t.q("What was that call about?")
        t.a({"assignment confirmed": "I confirmed the assignment with Dale and gave him the "
                                     "pickup time.",
             "loaded and rolling": "That's the call where he told me he was loaded and "
                                   "that the fruit felt warm.",
             "shift handoff": "Curtis handing off the night.  He didn't mention the "
                              "alarms.",
             "unit restarted": "Dale telling me the unit had shut down and he'd "
                               "restarted it.",
             "asked about the alarm": "I called Wendell in the shop to ask what alarm "
                                      "63 meant and whether he could see the unit "
                                      "remotely.",
             "load rejected": "Dale calling from Bayline to say they were rejecting "
                              "the load.",
             "told her of the shutdown": "That's my call with Ms. Tillbrook.",
             "voicemail": "I left Owen a message to call me.",
             "salvage instructions": "Dale asking what to do with the load.  I told "
                                     "him to wait for Bayline's instructions on the "
                                     "salvage."}[note])


def lost_profits_walkthrough(t):
    for i, (month, cartons, bayline, other) in enumerate(LOST_PROFITS):
        if i == 0:
            t.q("Let's start with %s.  How many cartons does the schedule say Bayline "
                "would have bought?" % month)
        else:
            t.q(["For %s, how many cartons?", "%s?", "And %s?"][i % 3] % month)
        t.a(number(cartons) + ".")
        t.q("At what price?")
        t.a("%s, the program price for that month." % money(bayline))
        t.q("And what did that fruit actually bring?")
        t.a("An average of %s." % money(other))
        t.q("So the difference for %s is what?" % month.split()[0])
        t.a("%s a carton, or %s." % (money(bayline - other), money(round((bayline - other) * cartons, 2))))
    total = sum(round((b - o) * c, 2) for _, c, b, o in LOST_PROFITS)
    t.q("And the total of those differences?")
    t.a("%s." % money(total))
    t.q("The schedule claims $212,480.00.  What is the rest?")
    t.a("The additional packing and storage costs of holding the fruit longer, "
        "the brokerage we paid to place it, and the Honeycrisp that went to the "
        "processor.  Those are on the second page.")


def pretrip_walkthrough(t):
    for i, (item, finding) in enumerate(PRETRIP):
        t.q(item[0].upper() + item[1:] + "?")
        if finding == "no entry":
            t.a("There's nothing there.")
        else:
            t.a(finding[0].upper() + finding[1:] + ".")


def respiration_walkthrough(t):
    for i, (deg, apple, pear) in enumerate(RESPIRATION):
        t.q("At %d degrees?" % deg if i else
            "Starting at 32 degrees, what heat of respiration did you use for the apples?")
        if i == 0:
            t.a("%s BTU per ton per day." % number(apple))
            t.q("And for the pears?")
            t.a("%s." % number(pear))
        else:
            t.a("%s for the apples and %s for the pears." % (number(apple), number(pear)))
    t.q("So at 59 degrees the pears were producing roughly nine times the heat they "
        "produce at 32?")
    t.a("About that.  That's why warm pears are so hard to bring back down, and why they "
        "break down so quickly.")


def eld_walkthrough(t):
    follow = {
        2: ("And that's when you arrived at Tillbrook?",
            "Yes.  I went on duty when I pulled in and checked in with the clerk."),
        3: ("So you were on duty at Tillbrook for about two hours and forty minutes?",
            "About that.  Loading took a while."),
        4: ("What did you do at Cable Junction?",
            "Fueled the tractor and used the restroom.  Got a sandwich."),
        6: ("Where did you park at Crossline?",
            "In the back row, on the east side."),
        9: ("Where is the Dunmore Pass rest area?",
            "About four hours south of Millbrook.  I took my thirty-minute break there."),
    }
    for i, (day, clock, status, place) in enumerate(ELD):
        if i == 0:
            t.q("The first entry is at %s on %s.  What does it show?" % (clock, day))
        elif i % 2:
            t.q("The next entry?")
        else:
            t.q("And after that?")
        t.a("%s, %s, %s." % (status, clock, place) if i % 3 else
            "%s on %s, %s, %s." % (clock, day, status.lower(), place))
        if i in follow:
            t.q(follow[i][0])
            t.a(follow[i][1])


def reefer_walkthrough(t, who):
    # The hours a lawyer would ask about: the pull-down, the shutdown, the
    # recovery, and every hour in between for the part in dispute.
    for i, (when, ret, dis, mode) in enumerate(REEFER):
        if i == 0:
            t.q("The first reading is at %s.  What is the return air temperature?" % when)
            t.a("%.1f." % ret)
            t.q("And the discharge air?")
            t.a("%.1f." % dis)
            t.q("What does the column headed \"mode\" say?")
            t.a("Continuous.")
            continue
        if mode == "off":
            t.q("At %s, what does it show?" % when)
            if i == 11:
                t.a("The unit is off.  It says shutdown, low fuel, at 3:52.  Return air %.1f." % ret)
            elif i % 2:
                t.a("Still off.  Return air %.1f." % ret)
            else:
                t.a("Off.  %.1f on the return air." % ret)
            continue
        if i == 18:
            t.q("At %s?" % when)
            t.a("It's back on.  Restart at 10:17.  Return air %.1f, discharge %.1f." % (ret, dis))
            continue
        if who == "pruitt" or i % 2 and i < 30 or i == len(REEFER) - 1:
            t.q(("And %s?" if i % 4 == 1 else "What is the return air at %s?") % when)
            t.a(("%.1f, continuous." % ret) if who == "pruitt" else
                ("Return air %.1f, discharge %.1f, continuous mode." % (ret, dis)))


# --------------------------------------------------------------------------
# Deposition of Renata Solis-Whitaker (ASCII-compressed layout, form feeds).

def depo_solis(marks):
    t = Transcript("Solis-Whitaker, Renata - Deposition 2022-06-15", "ascii-compressed")
    opening(t, marks, "RENATA SOLIS-WHITAKER", "Wednesday, June 15, 2022, 9:15 a.m.",
            ["Offices of Doyle Marchbanks PLLC", "1800 Ferris Street, Tenth Floor", "Ridgeford, Washington"],
            [("Examination by Mr. Greer", "x1"), ("Examination by Ms. Marchbanks", "x2")],
            [20, 17], GREER, (),
            "Renata Maria Solis-Whitaker.",
            "Ms. Solis-Whitaker, I'm Nathaniel Greer, and I represent Tillbrook Orchards.  "
                "You sat in on Ms. Tillbrook's deposition, so some of this will be familiar.",
            "Twice, both times in cargo claims, for Harlan.")
    t.script("""
A I met with Ms. Marchbanks, and I reviewed the load file, the alarm e-mails,
  the fuel report and the declination letter.
Q How long did you meet?
A About three hours altogether.
Q What is your position at Harlan Freight Lines?
A Operations manager.  I supervise dispatch and the claims desk.
Q What was your position in September of 2021?
A Dispatch supervisor.  I was promoted in January.
Q How long have you been with Harlan?
A Nine years.  I started as a dispatcher in 2013.
Q What did you do before that?
A I worked for a freight broker in Yakima for about five years, booking
  reefer loads.
Q Who did you report to in September of 2021?
A Our vice president of operations, Harold Dunmore.
Q How many trucks did Harlan run in the fall of 2021?
A About 140 power units and 210 trailers, of which about 160 are reefers.
Q How many dispatchers work under you?
A Six on days, two on nights.
Q Are the night dispatchers responsible for monitoring reefer alarms?
A They're responsible for answering the after-hours line.  The alarm e-mails
  go to a shared mailbox.
Q We'll come back to that.  Let's start with how this load was booked.  Who
  at Tillbrook did you deal with?
A Mostly Owen Castellane, sometimes Marguerite.
""")
    exhibit(t, 1, previously=True)
    t.script("""
@ MR. GREER
Q Ms. Solis-Whitaker, who prepared Exhibit 1, the rate confirmation?
A I did.
Q The special instructions read "Reefer:  continuous run, set point 33 degrees
  F.  Precool trailer prior to arrival.  Driver to verify product temperature
  before loading.  Bayline program load, must deliver 9/30 a.m."  Did you
  type those instructions?
A Yes.
Q Where did they come from?
A The first part is what Owen asked for in his e-mail.  The driver-verify
  language is our standard language on produce loads.
Q And "Bayline program load"?
A That was so the driver and the night dispatch would know it was a priority
  load for the customer.
Q Why was a Bayline program load a priority?
A Because Tillbrook told us it was.  Bayline was their big account, and they
  had a delivery window.
Q You understood that if a Bayline program load was late or rejected, it
  could affect Tillbrook's business with Bayline?
:MS. MARCHBANKS: Objection.  Form.  Calls for speculation.
:THE WITNESS: I understood they wanted it handled carefully.  I didn't know
  anything about their business with Bayline.
@ MR. GREER
Q Ms. Tillbrook testified that in 2020 she told you that Bayline was about a
  fifth of Tillbrook's business.  Do you recall that conversation?
A I recall her saying Bayline was important to them.  I don't remember a
  percentage.
Q Do you deny that she said it?
A I don't remember it.
Q Who chose Mr. Pruitt for this load?
A I did.
Q Why?
A He's one of our experienced reefer drivers, and he was available and close
  to the valley.
Q Did you know that the reefer fuel pump at the Ridgeford yard was out of
  service on September 28th?
A I didn't know it that day.  I learned it afterward.
Q Did anyone tell dispatch that day?
A The yard should have put out a notice.  I haven't found one.
""")
    exhibit(t, 12, previously=True)
    t.script("""
@ MR. GREER
Q In Exhibit 12 you wrote to Mr. Castellane, "Will do, Dale is one of our best
  reefer drivers."  You believed that at the time?
A Yes.
Q Do you still believe it?
A Dale's a good driver.  He made a mistake on the fuel.
Q Let's talk about the evening of September 28th.  Did Mr. Pruitt call you
  that evening?
A Yes.  He called my cell phone at 6:41 p.m.  I was still at the office.
Q How do you know the time?
A I looked at my phone records.  The call was two minutes.
Q What did he say?
A That he was loaded and rolling out of Tillbrook, and that the fruit felt a
  little warm.
Q "Felt a little warm"?
A That's what I remember.
Q Did he give you any temperatures?
A He may have said forties.  I don't remember specific numbers.
Q Did you ask him whether he had probed the fruit?
A I asked him if he'd noted it on the bills.  He said no.
Q What did you tell him?
A I told him to watch his unit and call me if it wasn't pulling down.
Q Did you tell him to go back to the shed?
A No.
Q Did you call Tillbrook?
A No.
Q Why not?
A He was already on the road, and he didn't sound concerned.  In my experience,
  if the unit pulls down there's usually no problem.
Q Did you make any note of this call?
A Not at the time.  I wrote a note to the file on the 30th.
Q After the load was rejected?
A Yes.
Q Does Harlan's handbook tell drivers what to do when fruit is warm at
  loading?
A Yes.  Call dispatch before signing, and note the temperatures on the bill
  of lading.
Q Mr. Pruitt did neither of those things before he signed, did he?
A He called after.  He didn't note it.
Q Did you ask him whether the reefer fuel tank was full?
A No.  Drivers are responsible for fuel.
""")
    exhibit(t, 20)
    t.script("""
@ MR. GREER
Q Exhibit 20 is a list of the calls on your cell phone concerning this load
  from September 28th through the 30th.  Who prepared it?
A I did, from my phone bill, at Ms. Marchbanks' request.
Q Let's go through it.
A Okay.
""")
    call_walkthrough(t)
    t.script("""
Q Between the 6:41 p.m. call on the 28th and the 10:40 a.m. call on the 29th,
  did you speak to Mr. Pruitt at all?
A No.
Q Did anyone at Harlan try to call him during that time?
A Not that I know of.
""")
    exhibit(t, 17)
    t.script("""
@ MR. GREER
Q Exhibit 17 is a set of e-mails from the telematics system on trailer 5318.
  What are these?
A The trailers have a remote monitoring unit.  It sends e-mails when the
  reefer alarms.
Q Where do those e-mails go?
A To a shared mailbox, reefer-alerts.
Q Who monitors that mailbox?
A The day dispatchers during the day.  At night, the night dispatchers are
  supposed to check it.
Q Supposed to?
A They have a lot of other things going on.  In 2021 we didn't have a rule
  about how often to check it at night.
Q Let's look at the first e-mail.  What time was it sent?
A 2:51 a.m. on September 29th.
Q What does it say?
A "Unit 5318 alarm 66, low fuel level."
Q And the second?
A 3:52 a.m., "Unit 5318 alarm 63, engine stopped, shutdown."
Q And the third?
A 4:52 a.m., "Unit 5318 alarm 63 still active, unit not running."
Q Are there more?
A One every hour until 9:52 a.m.
Q Did anyone at Harlan read any of these e-mails before 10:00 a.m. on the
  29th?
A I don't believe so.
Q Who was on night dispatch that night?
A Curtis Fenwick.
Q Have you asked him?
A Yes.  He says he didn't look at the mailbox that night.  He had two
  breakdowns to deal with.
Q If someone at Harlan had seen the 2:51 a.m. low-fuel e-mail, what could
  they have done?
:MS. MARCHBANKS: Objection.  Calls for speculation.
:THE WITNESS: Called the driver and woken him up, I suppose.
@ MR. GREER
Q And he could have fueled the reefer before it shut down?
:MS. MARCHBANKS: Same objection.
:THE WITNESS: If he'd answered, yes.
@ MR. GREER
Q Has Harlan changed its procedures since this load?
:MS. MARCHBANKS: Objection.  Subsequent remedial measures.  You can answer.
:THE WITNESS: Yes.  The night dispatchers check the reefer mailbox every
  thirty minutes now, and low-fuel alarms go to the driver's phone as a text.
""")
    exhibit(t, 6, previously=True)
    t.script("""
@ MR. GREER
Q Exhibit 6 is the fuel card report for the trip.  Who prepared it?
A I pulled it from the fuel card system.
Q Let's go through it line by line.
A Okay.
""")
    fuel_walkthrough(t)
    t.script("""
Q So between leaving the Ridgeford yard at 12:40 p.m. on the 28th and 10:09
  a.m. on the 29th, there was no reefer fuel purchase at all?
A That's correct.
Q Do you know how much fuel was in the reefer tank when Mr. Pruitt left the
  yard?
A No.  The units don't report fuel level, except the alarm.
Q Did Harlan discipline Mr. Pruitt?
A He received a written warning for violating section 7.4.
""")
    exhibit(t, 11, previously=True)
    t.script("""
@ MR. GREER
Q Exhibit 11 is Harlan's letter declining Tillbrook's claim.  Who wrote it?
A I drafted it with our claims coordinator, and Mr. Dunmore signed it.
Q The letter says the product was "loaded at temperatures above those
  required."  What was the basis for that statement?
A What Dale told me.
Q Anything else?
A No.
Q The letter doesn't mention the reefer shutdown, does it?
A No.
Q Why not?
A The claims coordinator felt the warm loading was the main issue.
Q At the time you drafted the letter, you knew the unit had been off for more
  than six hours on a produce load, didn't you?
A Yes.
Q And you had the unit download?
A Yes.
Q You didn't send the download to Tillbrook when Mr. Castellane asked for it
  on September 30th, did you?
A Not at that time.  I was told to hold everything for the claims
  department.
:MR. GREER: That's all I have for now.
""")
    t.mark("x2")
    t.script("""
=EXAMINATION
@ MS. MARCHBANKS
Q Ms. Solis-Whitaker, when Mr. Pruitt called you on the evening of the 28th,
  did he tell you the fruit was warm?
A Yes, he said it felt warm.
Q Has any other Harlan driver ever reported warm fruit at Tillbrook?
A Not that I know of.
Q In your experience, how often do drivers report warm fruit at pickup?
A A few times a season across all our produce shippers.
Q What usually happens?
A The driver and the shipper probe together and note it on the bills, and
  sometimes the shipper holds the load.
Q Did Tillbrook ever tell Harlan that it would lose the Bayline program if a
  load was rejected?
A No.
Q Did anyone at Tillbrook tell you what Tillbrook's profit was on Bayline
  sales?
A No.
Q Did the rate Harlan charged on this load reflect any special risk?
A No.  It was our standard rate for that lane.
:MS. MARCHBANKS: Nothing further.
:MR. GREER: Nothing further.
(The deposition was concluded at 11:49 a.m.)
""")
    closing(t, "Renata Maria Solis-Whitaker", "June 15, 2022")
    return t


def fuel_walkthrough(t):
    for i, (day, clock, place, what, gallons, price) in enumerate(FUEL):
        if i == 0:
            t.q("What is the first transaction?")
        else:
            t.q(["The next one?", "And the next?", "What comes after that?"][i % 3])
        t.a("%s, %s, %s, %s fuel, %.1f gallons at $%.3f." % (day, clock, place, what, gallons, price))
        if what == "reefer":
            t.q("That's a reefer fuel purchase?")
            t.a("Yes.  Reefer fuel is billed separately because it's off-road diesel.")
        if i == 1:
            t.q("That's Cable Junction, where Mr. Pruitt testified the reefer lane was blocked?")
            t.a("Yes.  It's tractor fuel only.")


# --------------------------------------------------------------------------
# Deposition of Gordon Feeney (Summation layout with form feeds).

def depo_feeney(marks):
    t = Transcript("Feeney, Gordon - Deposition 2022-07-07", "summation-pf")
    opening(t, marks, "GORDON ALLAN FEENEY", "Thursday, July 7, 2022, 10:00 a.m.",
            ["Harbor Suites Conference Center", "41 Wharfside Drive", "Port Selden, California"],
            [("Examination by Mr. Greer", "x1"), ("Examination by Ms. Marchbanks", "x2")],
            [7, 8, 9], GREER, (),
            "Gordon Allan Feeney.",
            "Mr. Feeney, my name is Nathaniel Greer.  I represent Tillbrook Orchards.  "
                "Thank you for making yourself available; I understand you're here under "
            "subpoena and not as a party.",
                "No.")
    t.script("""
A I looked at our receiving report and the inspection certificate.  I didn't
  meet with anybody.
Q Are you represented by counsel today?
A No.  Our company lawyer said I didn't need anyone here.
Q Where do you work?
A Bayline Produce Distributors, here in Port Selden.
Q What is your position?
A Receiving manager.  I run the receiving docks on the day shift.
Q How long have you worked for Bayline?
A Seventeen years.  Receiving manager for the last eight.
Q What are your duties?
A I schedule inbound appointments, supervise the receivers, and make the call
  on accepting or rejecting a load when there's a problem.
Q Do you have any role in purchasing?
A No.  Purchasing is a separate department.  I don't decide what we buy or
  from whom.
Q Describe your receiving procedure for a load of apples or pears.
A When the truck backs in, before we break the seal, the receiver checks the
  unit display and writes down the set point and the return air.  Then we
  break the seal, open the doors and probe.  We probe at least one carton from
  every pallet, more if something looks wrong.  We also look at the fruit for
  condition, bruising, decay, that kind of thing.
Q What is Bayline's standard for pulp temperature on arrival?
A For apples and pears, 36 degrees or below.  Between 36 and 40 we take it
  with a note.  Over 40 it's the manager's call, which means me.
""")
    exhibit(t, 7)
    t.script("""
@ MR. GREER
Q Exhibit 7 is Bayline's receiving report for the Tillbrook load on September
  30, 2021.  Who filled it out?
A I did.  I was called to the door when the receiver saw the first readings.
Q What time did the truck arrive?
A 6:20 a.m.  The appointment was 6:00.
Q What did the unit display show?
A Set point 33, return air about 40.  It's on the report, 40.4.
Q When you opened the doors, what did you observe?
A Condensation on the cartons in the back, and a smell.  Pears that are
  breaking down have a smell to them, sort of fermented.
Q Did you probe the fruit?
A Every pallet.
Q Let's go through your readings.
A All right.
""")
    delivery_walkthrough(t)
    t.script("""
Q So every pallet was above 45 degrees?
A Yes.  The lowest was 45.9 and the highest 51.8.
Q Did you see a difference between the front of the trailer and the rear?
A The pears at the back were the worst.  Warmer and softer.
Q Did you see any sign that the fruit had been warm when it was loaded?
:MS. MARCHBANKS: Objection.  Foundation.
:THE WITNESS: I can't tell that from looking at it.  All I know is what it
  was when it got to me.
@ MR. GREER
Q What did you do next?
A I called for a federal-state inspection, because the load was going to be
  rejected and the shipper would want a record.  Then I called Marguerite
  Tillbrook.
Q What time did you call Ms. Tillbrook?
A About five after eight.
Q What did you tell her?
A That the load came in warm, that the pears were breaking down, and that we
  were rejecting it.  She asked us to get an inspection, which I'd already
  done.
Q What time was the load formally rejected?
A 7:45 a.m.  That's when I signed the rejection on the receiving report.
Q Before you called Ms. Tillbrook?
A Yes.  I made the decision first.  Over 45 on pears, there's no decision to
  make.
Q Did you speak to the driver?
A Yes.
Q What did he tell you?
A That his unit had shut down the day before and he'd had to restart it.
Q Did he say why it shut down?
A He said it ran out of fuel while he was sleeping.
Q Did he say anything about the fruit being warm when he loaded it?
A Not to me.
Q Are you sure?
A I'm sure.  I would have written that down.  If the driver says the shipper
  loaded it warm, that goes on the report, because it matters for the claim.
""")
    exhibit(t, 8)
    t.script("""
@ MR. GREER
Q Exhibit 8 is the inspection certificate.  Were you present for the
  inspection?
A Yes.  The inspector came at 10:30 and was done by about noon.
Q What did the inspector find?
A It's on the certificate.  Pulp temperatures 47 to 51 degrees.  On the pears,
  14 percent internal breakdown and 6 percent decay.  On the apples, 6 percent
  bruising and 3 percent decay, and soft fruit.
Q What happened to the load?
A Ms. Tillbrook authorized us to find a salvage buyer.  We called Summit Valley
  Juice, and they took it that afternoon.
""")
    exhibit(t, 9)
    t.script("""
@ MR. GREER
Q Exhibit 9 is Summit Valley's invoice for $3,180.  Is that the salvage sale?
A Yes.  We arranged it, but the money went to Tillbrook.
Q Had you ever rejected a Tillbrook load before?
A Not for temperature.  There was one in 2019 we sent back for size, but that
  wasn't my call, that was a quality-control hold.
Q How would you describe Tillbrook's fruit in general?
:MS. MARCHBANKS: Objection.  Vague.
:THE WITNESS: Good.  Consistent.  They were one of our better growers.
@ MR. GREER
Q Do you know why Bayline stopped buying from Tillbrook in October of 2021?
A Only what I heard.  Purchasing made that decision.
Q Who in purchasing?
A Carla Benedetti-Shaw.
Q What did you hear?
:MS. MARCHBANKS: Objection.  Hearsay.
:THE WITNESS: That we'd been short on a Honeycrisp promotion for one of our
  chains because of the rejected load, and the chain was unhappy.
""")
    exhibit(t, 15, previously=True)
    t.script("""
@ MR. GREER
Q Exhibit 15 is a set of Bayline purchase orders to Tillbrook for the 2021
  season.  Have you seen these before?
A I see purchase orders every day, because they tell me what's coming in.
  These ones I've seen since, not before.
Q The purchase order for the load that was rejected is dated September 20,
  2021.  Do you see that?
A Yes.
Q There's a notation at the bottom: "Ad program, store delivery 10/1."  What
  does that mean?
A That the fruit was going to a retail chain for an advertised promotion, and
  it had to be in their stores by October 1st.
Q If the load had arrived on time and in good condition on the 30th, could it
  have been in stores by October 1st?
A Easily.  We cross-dock those the same day.
:MR. GREER: Thank you, Mr. Feeney.  I'll pass the witness.
""")
    t.mark("x2")
    t.script("""
=EXAMINATION
@ MS. MARCHBANKS
Q Mr. Feeney, my name is Celia Marchbanks, and I represent Harlan Freight
  Lines.  Just a few questions.  You don't know what the temperature of the
  fruit was when it was loaded at Tillbrook, do you?
A No.
Q And you don't know how long it took the fruit to warm up in the trailer?
A No.
Q The return air was 40.4 when the truck arrived?
A Yes.
Q That's lower than the pulp temperatures you recorded?
A Yes.  The air cools down faster than the fruit.
Q You didn't see any condition problems that you'd attribute to anything
  other than temperature?
A Not that I could tell.  It was warm fruit that had been warm for a while.
Q Did you know anything about the Bayline program with Tillbrook, the volumes
  or prices?
A No.  That's purchasing.
Q Did anyone at Bayline tell you that the rejection was the reason for the
  cancellation?
A No one told me anything directly.  Like I said, it's what I heard.
Q From whom?
A People in the break room.  Buyers talk.
:MS. MARCHBANKS: That's all.
:MR. GREER: Nothing further.  Thank you.
(The deposition was concluded at 11:31 a.m.)
""")
    closing(t, "Gordon Allan Feeney", "July 7, 2022")
    return t


def delivery_walkthrough(t):
    for i, p in enumerate(PALLETS):
        if i == 0:
            t.q("Pallet 1?")
        elif i % 4 == 1:
            t.q("Pallet %d?" % p["n"])
        elif i % 4 == 2:
            t.q("What did you read on pallet %d?" % p["n"])
        elif i % 4 == 3:
            t.q("And pallet %d?" % p["n"])
        else:
            t.q("Pallet %d, please." % p["n"])
        t.a("%.1f." % p["deliver"] if i % 3 else "%.1f degrees." % p["deliver"])
        if i in (14, 17, 21):
            notes = {14: "Soft, some breakdown at the stem end.", 17: "Soft fruit, odor.",
                     21: "Breakdown, some decay at the top tier."}
            t.q("Did you write anything in the comments column for that pallet?")
            t.a(notes[i])


# --------------------------------------------------------------------------
# Deposition of Dr. Ilse Brandvold (ASCII layout without form feeds, page
# numbers set apart from the text).

def depo_brandvold(marks):
    t = Transcript("Brandvold, Ilse - Deposition 2022-08-23", "compress-formatted")
    opening(t, marks, "ILSE K. BRANDVOLD, Ph.D.", "Tuesday, August 23, 2022, 9:00 a.m.",
            ["Offices of Greer Hollis & Vance LLP", "220 Larkspur Avenue, Suite 400", "Kessler Falls, Washington"],
            [("Examination by Ms. Marchbanks", "x1"), ("Examination by Mr. Greer", "x2")],
            [13, 18], MARCHBANKS, (),
            "Ilse Katarina Brandvold.",
            "Dr. Brandvold, my name is Celia Marchbanks, and I represent Harlan Freight "
                "Lines.  You've been designated as an expert witness by the plaintiff.",
            "Yes, many times.  I would estimate thirty depositions over twenty years.")
    t.script("""
A I reread my report and the documents listed in it, and I met with Mr. Greer
  for about two hours last week.
""")
    exhibit(t, 13)
    t.script("""
@ MS. MARCHBANKS
Q Exhibit 13 is your report, dated June 6, 2022.  Is that a complete copy?
A It appears to be, including the appendices.
Q Is there anything in it you'd like to change today?
A One correction.  On page 7, the second paragraph refers to the unit being
  off for "six hours and fifteen minutes."  It should be six hours and
  twenty-five minutes, from 3:52 to 10:17.  The calculations use the correct
  figure.
Q Anything else?
A No.
Q Let's talk about your background.  What is your education?
A A bachelor's degree in biology, a master's in plant physiology, and a Ph.D.
  in postharvest physiology, which I received in 1998.
Q What have you done since 1998?
A I was a research scientist at a university postharvest center for eleven
  years, working mostly on storage disorders of apples and pears.  Since 2009 I
  have run my own consulting firm, Brandvold Postharvest Consulting.
Q What does your firm do?
A We advise growers, packers, storage operators and carriers on cooling,
  storage and transport of fresh produce.  About a fifth of our work is
  litigation, cargo claims mostly.
Q In your litigation work, whom do you work for more often, shippers or
  carriers?
A It's roughly even.  Last year I believe I was retained by carriers slightly
  more often than by shippers.
Q Have you ever been retained by Harlan Freight Lines?
A No.
Q Have you published in the field?
A About forty papers, most of them in the 1990s and 2000s, on respiration
  rates, chilling injury and pear ripening.  They're listed in my CV.
Q Have you ever been excluded as an expert by a court?
A Once, in part, in 2014.  The court excluded one opinion on the value of a
  load of berries because it held that valuation was outside my expertise.
  My temperature opinions were admitted.
Q How much are you being paid for your work on this case?
A My rate is $375 an hour for review and analysis and $450 an hour for
  testimony.
""")
    exhibit(t, 18)
    t.script("""
@ MS. MARCHBANKS
Q Exhibit 18 is a set of your invoices.  How many hours have you billed so far?
A Through July, 41.5 hours.  That's $15,562.50.
Q Who retained you?
A Mr. Greer, on behalf of Tillbrook Orchards.
Q When?
A In February of this year.
Q What were you asked to do?
A To determine, to the extent possible, the temperature history of the fruit
  on this load and the cause of the condition found at delivery.
Q What materials did you review?
A Mr. Castellane's loading log, the tunnel sheets and calibration sheets, the
  bill of lading, the reefer unit download, the driver's electronic log, the
  alarm e-mails, Bayline's receiving report, the inspection certificate, and
  the transcripts of the depositions of Ms. Tillbrook, Mr. Castellane, Mr.
  Pruitt and Ms. Solis-Whitaker.
Q Did you inspect the trailer or the reefer unit?
A No.  By the time I was retained the unit had been serviced and the trailer
  was back in service.  I asked, and I was told that.
Q Did you examine any of the fruit?
A No.  It was sold for juice on the day of delivery.
Q Let's go to your opinions.  How many opinions do you offer?
A Four, summarized on page 2.
Q What is the first?
A That the fruit was loaded at or near the temperatures recorded on
  Mr. Castellane's log, that is, between about 33 and 35 degrees.
Q What is that opinion based on?
A Three things.  First, the log itself, made with a thermometer that had been
  calibrated that morning.  Second, the tunnel and cooler records, which show
  the fruit had been cooled and held for roughly a day before loading.  And
  third, and most important, the return air record of the reefer unit, which
  is independent of anyone's memory.
Q Explain the third point.
A When a trailer is loaded with fruit, the return air temperature, which is
  the air coming back to the unit after it has passed over and around the
  load, reflects the heat the load is giving off.  If a load is put into a
  trailer at 41 to 46 degrees, the return air stays well above set point for
  many hours, because the unit has to remove all that heat from the fruit.
  Here the return air was 38.6 at 5:00 p.m., while the doors were still open
  and the trailer was being loaded, and it was down to 34.1 by midnight and
  33.8 by 3:00 a.m.
Q And in your opinion that's inconsistent with warm fruit?
A Completely.  I calculated it.  A load of this size, about 37,000 pounds of
  fruit, at an average of 44 degrees, holds roughly 370,000 BTU of heat above
  33 degrees, and it produces respiration heat besides.  A unit of this size,
  running continuous, could not have brought the return air down to 34 in
  five hours with that load.  The calculation is in Appendix C.
Q Appendix C assumes certain values for the unit's capacity, doesn't it?
A It uses the manufacturer's rated capacity at those conditions, and I
  reduced it by twenty percent to allow for the age of the unit and air
  leakage.  Even at the full rated capacity the answer is the same.
Q You didn't test the unit's capacity?
A No.  As I said, it wasn't available.
Q Appendix C also uses values for the heat the fruit produces by respiration.
  Where do those values come from?
A From the published tables for apples and pears, adjusted to the varieties.
  Table C-1 lists them.
Q Let's put them on the record.
A Certainly.
""")
    respiration_walkthrough(t)
    t.script("""
Q Let's look at the download itself.
""")
    exhibit(t, 4, previously=True)
    t.script("""
@ MS. MARCHBANKS
Q Exhibit 4 is the same download you reviewed?
A Yes.
Q I'd like you to read the readings into the record, and explain them where
  you think it's necessary.
A All right.
""")
    reefer_walkthrough(t, "brandvold")
    t.script("""
Q Dr. Brandvold, after the restart the return air came down much more slowly
  than it did on the evening of the 28th.  Why?
A Because by then the fruit itself had warmed.  During the six hours and
  twenty-five minutes the unit was off, the air in the trailer rose from 34 to
  58, and the fruit near the air paths, particularly the top tiers and the
  pears at the rear, warmed substantially.  When the unit restarted it had to
  remove that heat, and the respiration heat of warm fruit is several times
  that of cold fruit.  The slow recovery is exactly what I'd expect.
Q Couldn't the slow recovery also be explained by fruit that was warm from the
  beginning?
A No.  If the fruit had been warm from the beginning, the curve on the
  evening of the 28th would look like the curve on the 29th.  It doesn't.
Q What is your second opinion?
A That the reefer unit shut down at 3:52 a.m. on September 29th because it ran
  out of fuel, and remained off until 10:17 a.m.  That's shown by the
  download, the alarm e-mails and the fuel purchase of 38.2 gallons into a
  fifty-gallon tank.
Q That's not really an expert opinion, is it?
A It's a fact the opinions rest on.  I included it so the report would be
  complete.
Q Your third opinion?
A That during and after the shutdown the pulp temperature of the fruit rose
  into the range found at delivery, 46 to 52 degrees, and that the fruit
  remained above 45 degrees for roughly a day before delivery.
Q How do you know what the pulp temperature was during the shutdown?  Nobody
  measured it.
A I modeled it, using the return air record, the packing configuration, and
  published heat transfer coefficients for palletized apples and pears.  The
  model is in Appendix D.  Its output at the time of delivery matches the
  readings Mr. Feeney took within about a degree and a half, which tells me
  the model is reasonable.
Q Let's look at Table D-2 in Appendix D, which compares the model with the
  readings at delivery.  Would you take us through it?
A Certainly.
""")
    model_walkthrough(t)
    t.script("""
Q Did you run the model starting from the driver's readings, 41 to 46?
A Yes, at Mr. Greer's request and at my own initiative.  Starting at those
  temperatures, the model predicts return air readings on the 28th that are
  five to seven degrees above what the unit actually recorded.
Q Your fourth opinion?
A That the condition found at delivery, the internal breakdown and decay of
  the pears and the softening, bruising and decay of the apples, was caused by
  the temperature exposure during transit, and not by any condition of the
  fruit at loading.
Q Bosc pears ripen quickly when they warm up, don't they?
A Yes.  That's the point.  A Bosc pear held at 32 will keep for months.  Held
  at 50 for a day after several hours at 55 to 58, it begins to ripen and
  break down, and the damage shows within a day or two.
Q Couldn't the breakdown have started before loading?
A Not on this record.  The pears came out of regular cold storage, they were
  packed on the 27th, and the other two loads from the same lots that week
  arrived in good condition.
Q You're relying on Mr. Castellane for that?
A On the shipping records, which I reviewed, and on his testimony.  Yes.
Q Dr. Brandvold, you've criticized Mr. Pruitt's readings in your report.  What
  is your criticism?
A Several things.  He used an uncalibrated dial thermometer.  Dial
  thermometers of that kind are commonly off by several degrees.  He probed
  three fruit, on pallets he can't identify, at a time he can't fix, and he
  wrote nothing down.  And his readings are contradicted by the unit's own
  record.
Q You'd agree that a driver has no reason to make up warm readings?
:MR. GREER: Objection.  Form.  Calls for speculation.
:THE WITNESS: I don't think he made them up.  I think his thermometer was
  wrong, or he probed fruit from the top of a pallet that had been sitting near
  the open trailer door, or both.  The surface of a carton can read much
  warmer than the center of the pallet.
@ MS. MARCHBANKS
Q The dock was 40 degrees, wasn't it?
A About that, according to Mr. Castellane.
Q So fruit that sat on the dock for an hour could have warmed?
A The outer layer of fruit on the outer cartons, by a degree or so.  Not the
  load.  A pallet of cold fruit is a large thermal mass.
Q Did you consider any explanation for the condition at delivery other than
  the shutdown?
A I considered warm loading, a faulty unit, improper air circulation, and
  pre-existing disease.  The record rules them out, for the reasons in section
  5 of my report.
:MS. MARCHBANKS: I have nothing further at this time.
""")
    t.mark("x2")
    t.script("""
=EXAMINATION
@ MR. GREER
Q Dr. Brandvold, just one area.  Ms. Marchbanks asked about the shutdown.  In
  your experience with reefer transport, is it common for a unit to run out of
  fuel on a loaded trailer?
A It's uncommon, and it's entirely preventable.  Carriers have fuel rules for
  exactly this reason.
Q Would monitoring of the alarm e-mails have made a difference here?
:MS. MARCHBANKS: Objection.  Beyond the scope of her report.
:THE WITNESS: The low-fuel alarm was sent an hour before the shutdown.  If the
  driver had been reached and had added fuel, the unit would not have stopped,
  and on my analysis the load would have arrived at 33 to 35 degrees.
:MR. GREER: Thank you.  Nothing further.
:MS. MARCHBANKS: Nothing further.
(The deposition was concluded at 12:10 p.m.)
""")
    closing(t, "Ilse Katarina Brandvold", "August 23, 2022")
    return t


# --------------------------------------------------------------------------
# Hearing on the motion for partial summary judgment (page image, no form
# feeds).

def hearing(marks):
    t = Transcript("Hearing - Motion for Partial Summary Judgment 2022-10-14", "page-image-no-ff")
    caption(t, "VERBATIM REPORT OF PROCEEDINGS", "Defendant's Motion for Partial Summary Judgment",
            "Friday, October 14, 2022, 1:30 p.m.",
            ["Before the Honorable Theodora Ames-Kincaid", "Brenner County Courthouse, Kessler Falls"])
    appearances(t)
    t.center("P R O C E E D I N G S")
    t.line()
    t.script("""
:THE CLERK: All rise.  Department 3 of the Brenner County Superior Court is
  now in session, the Honorable Theodora Ames-Kincaid presiding.
:THE COURT: Please be seated.  Good afternoon.  We're here in Tillbrook
  Orchards versus Harlan Freight Lines, cause number 22-2-00417-19, on the
  defendant's motion for partial summary judgment.  Counsel, please state
  your appearances for the record.
:MR. GREER: Good afternoon, Your Honor.  Nathaniel Greer for the plaintiff,
  Tillbrook Orchards.  With me at counsel table is Marguerite Tillbrook, the
  company's managing member.
:MS. MARCHBANKS: Good afternoon, Your Honor.  Celia Marchbanks and Peter Lusk
  for the defendant, Harlan Freight Lines.
:THE COURT: Before we turn to the motion, there's a housekeeping matter.  The
  plaintiff filed a motion to compel production of Harlan's rules tariff and
  its telematics records on Tuesday, noted for next Friday.  Mr. Greer, is
  that still live?
:MR. GREER: In part, Your Honor.  Harlan produced the tariff yesterday
  afternoon, and we appreciate that.  What remains is the telematics
  records.  Harlan has produced the alarm e-mails for trailer 5318 on this
  trip, but not the mailbox logs that would show when those e-mails were
  opened, or by whom.  Ms. Solis-Whitaker testified that nobody read them
  before 10:00 a.m.  We'd like the logs that would confirm that.
:MS. MARCHBANKS: Your Honor, we've asked our vendor whether those logs still
  exist.  The mailbox is hosted by a third party, and its retention period
  may have run.  We expect an answer by the end of next week.
:THE COURT: All right.  Ms. Marchbanks, I'll ask you to file a short status
  report by next Thursday saying whether the logs exist and, if they do,
  when they'll be produced.  If they exist, I expect them to be produced
  within fourteen days.  Mr. Greer, I'll strike your motion from next
  Friday's calendar without prejudice to re-noting it if the status report
  isn't satisfactory.
:MR. GREER: Thank you, Your Honor.
:MS. MARCHBANKS: Understood.
:THE COURT: Thank you.  I have read the motion, the opposition, the reply,
  the declarations of Ms. Solis-Whitaker, Ms. Tillbrook and Dr. Brandvold,
  and the deposition excerpts that were attached.  I've also read the
  plaintiff's surreply, which I will consider, although I'll say that the
  rules don't provide for one and I'd prefer not to see them as a habit.
:MR. GREER: Understood, Your Honor.
:THE COURT: As I understand it, the motion raises three issues.  First,
  whether the negligence claim can proceed alongside the contract claim.
  Second, whether lost profits from the loss of the Bayline program are
  recoverable as a matter of law.  And third, whether Harlan's liability is
  limited by the terms incorporated in its rate confirmation.  Ms.
  Marchbanks, it's your motion.  I'll hear from you first.
:MS. MARCHBANKS: Thank you, Your Honor.  I'll take the issues in the order
  the Court has stated them, and I'll try to be brief, since the Court has
  read the papers.
> This is a contract case.  Tillbrook hired Harlan to carry a load of apples
  and pears from Alder Creek to Port Selden.  The terms of that engagement
  are in the rate confirmation, Exhibit 1 to the Solis-Whitaker declaration,
  which specified the set point, the mode of operation of the reefer unit,
  the pickup and the delivery.  Every duty the plaintiff says Harlan breached,
  keeping the unit running, keeping it fueled, delivering the fruit at
  temperature, is a duty that exists only because of that contract.  There
  is no duty in tort, independent of the contract, to keep somebody's
  apples at 33 degrees.
:THE COURT: What about the duty of a bailee to exercise reasonable care over
  goods in its possession?  That duty exists without any contract, doesn't
  it?
:MS. MARCHBANKS: It does, Your Honor, in the abstract.  But the independent
  duty doctrine asks whether the injury is traceable to a breach of a tort
  duty arising independently of the terms of the contract.  Here the
  plaintiff's own complaint defines the duty by reference to the rate
  confirmation, paragraph 31, "to maintain the set point of 33 degrees
  Fahrenheit in continuous mode as required by the parties' agreement."  The
  plaintiff can't plead the contract into its tort claim and then say the
  tort claim is independent of the contract.  And the only injury here is
  economic, the value of the fruit and the profits that allegedly followed.
  There's no personal injury, no damage to other property.
:THE COURT: All right.  Go on to lost profits.
:MS. MARCHBANKS: On lost profits, Your Honor, the rule is the old rule.  A
  party in breach is liable for damages that were within the contemplation
  of the parties at the time of contracting as a probable result of a
  breach.  The plaintiff now claims some $212,000 in profits it says it lost
  when Bayline stopped buying its fruit in October of 2021.  That's four
  times the value of the load, on a freight bill of $4,850.  There is no
  evidence that Harlan knew, when it agreed to carry this load, that
  Tillbrook's relationship with Bayline depended on it, or anything about
  Tillbrook's margins on Bayline sales.  Ms. Solis-Whitaker testified that
  nobody told her.  Ms. Tillbrook testified, and this is at page 20 of her
  deposition, that she told Harlan the Bayline loads were "important."
  Every shipper's loads are important to the shipper.  That isn't notice of
  a special circumstance that would put a carrier on the hook for the loss
  of a customer's entire account.
:THE COURT: What about the words "Bayline program load" on the rate
  confirmation itself?  Your client typed those words.
:MS. MARCHBANKS: She did, Your Honor, and she explained why.  It was an
  internal priority flag so that the driver and night dispatch would treat
  the load with care.  It says nothing about what would happen to Tillbrook
  if the load were rejected.  And there's a second, independent problem.
  Even if Harlan had notice, the plaintiff can't prove causation with the
  certainty the law requires.  The only evidence of why Bayline cancelled the
  program is hearsay.  Mr. Feeney said he heard it in the break room.  Ms.
  Tillbrook says the buyer told her on the phone.  Bayline's buyer, Ms.
  Benedetti-Shaw, has not been deposed, and the plaintiff has no declaration
  from her.
:THE COURT: Isn't that a question of admissibility at trial rather than a
  question for summary judgment?  Ms. Tillbrook can testify to what the buyer
  said to her, if only to show why Tillbrook did what it did afterward.
:MS. MARCHBANKS: Not to prove why Bayline cancelled, Your Honor, which is the
  point the plaintiff needs to prove.  And on summary judgment the plaintiff
  has to come forward with admissible evidence.  It hasn't.
:THE COURT: All right.  The limitation of liability.
:MS. MARCHBANKS: The rate confirmation states, in the box directly above the
  signature line, "Carriage subject to Harlan Freight Lines Rules Tariff HFL
  100, available on request."  Item 380 of that tariff limits Harlan's
  liability for loss or damage to $2.50 per pound of the shipment, unless the
  shipper declares a higher value in writing and pays the additional charge.
  Tillbrook didn't declare a higher value.  The shipment weighed 36,960
  pounds net, so the limitation is $92,400.  That's more than the direct loss
  the plaintiff claims, so it matters only if the lost profits claim
  survives.  But if it does, the limitation caps the plaintiff's total
  recovery at $92,400.
:THE COURT: Did Tillbrook ever receive a copy of the tariff?
:MS. MARCHBANKS: It was available on request, Your Honor, and Tillbrook never
  requested it.  Tillbrook had shipped with Harlan for four seasons on the
  same form.  It was on notice.
:THE COURT: Thank you.  Mr. Greer.
:MR. GREER: Thank you, Your Honor.  Let me start where the Court started, with
  the bailment.  Harlan took possession of Tillbrook's fruit.  A bailee that
  takes possession of another's goods owes a duty of care to keep them safe,
  and that duty doesn't come from the rate confirmation.  It comes from the
  possession.  If Harlan's driver had backed the trailer into a ditch, nobody
  would say Tillbrook's only remedy lies in contract.  The failure here is no
  different in kind.  Harlan's driver left Ridgeford with half a tank of
  reefer fuel, by his own account, in violation of Harlan's own handbook, and
  went to sleep without fueling.  Harlan's own telematics system sent a
  low-fuel alarm an hour before the unit shut down, and nobody at Harlan read
  it for seven hours.  That's not a failure to perform a contract term.
  That's carelessness with property in Harlan's possession.
:THE COURT: But the property damage is to the very property that was the
  subject of the contract, Mr. Greer.  The apples were the thing Harlan agreed
  to carry.  How is that different from a contractor who builds a defective
  wall?  The wall is the subject of the contract, and the owner's remedy is in
  contract.
:MR. GREER: Your Honor, I'd say the difference is the bailment.  A contractor
  building a wall doesn't have possession of the owner's property; a carrier
  does.  The law has recognized a bailee's duty of care for centuries, long
  before anyone wrote a rate confirmation.
:THE COURT: I understand the argument.  I'm not sure the cases go as far as
  you'd like them to.  Let's turn to the lost profits, which I think is the
  heart of this motion.
:MR. GREER: Yes, Your Honor.  The question is what Harlan knew when it took
  this load.  And the answer is that it knew a great deal.  First, Harlan had
  carried more than thirty Bayline program loads for Tillbrook over two
  seasons.  Second, Ms. Tillbrook testified that she told Ms. Solis-Whitaker
  at the start of the 2020 season that Bayline was about a fifth of
  Tillbrook's business.  Ms. Solis-Whitaker doesn't deny that conversation;
  she says she doesn't remember it.  That's a dispute of fact.  Third,
  Mr. Castellane's e-mail of September 23rd, Exhibit 12, tells Harlan this is
  a Bayline program load and that Bayline wants delivery first thing on the
  30th.  And fourth, Harlan itself wrote on the rate confirmation, "Bayline
  program load, must deliver 9/30 a.m."  A carrier that writes "must
  deliver" on a load it has been told is part of the shipper's program with
  its largest customer can hardly say that the loss of that program was
  beyond its contemplation.
:THE COURT: The loss of a load, perhaps.  But the loss of the entire season's
  program?  Is there anything in the record showing that Harlan knew that a
  single rejected load could end the program?
:MR. GREER: Not in those words, Your Honor.  But the standard isn't that the
  carrier must foresee the precise chain of events.  It's whether a loss of
  this kind was a probable result of the breach, in light of what the carrier
  knew.  Harlan knew these were program loads for a retail promotion, and
  it's common knowledge in this industry, and Ms. Solis-Whitaker has worked
  in it for fourteen years, that a distributor that misses a retail promotion
  because of a supplier's load is going to look for another supplier.  At a
  minimum, that's a jury question.
:THE COURT: And causation?  Ms. Marchbanks says the only evidence of why
  Bayline cancelled is hearsay.
:MR. GREER: Your Honor, we have the cancellation itself, which came twelve
  days after the rejection, in the middle of the season, after seven years
  of uninterrupted business.  We have Bayline's purchase order showing the
  rejected load was for an advertised promotion with store delivery on
  October 1st.  We have Mr. Feeney's testimony that Bayline was short on that
  promotion.  And we have the e-mail from Ms. Benedetti-Shaw confirming the
  cancellation the same day she called Ms. Tillbrook, which is a business
  record of Bayline.  We've noticed Ms. Benedetti-Shaw's deposition for
  November 3rd.  If the Court believes her testimony is necessary, we'd ask
  that the motion be continued on this point until after that deposition.
:THE COURT: And the tariff?
:MR. GREER: Your Honor, a carrier that wants to limit its liability has to
  give the shipper a reasonable opportunity to choose between levels of
  liability.  The phrase "available on request," in small type, on a form
  e-mailed four days before pickup, doesn't do that.  Tillbrook never saw the
  tariff.  Harlan has never produced evidence that it was ever sent to
  Tillbrook, or posted anywhere Tillbrook could find it.  The first time my
  client saw Item 380 was when it was attached to Harlan's motion.  And the
  rate confirmation doesn't offer a higher declared value or state what it
  would cost.  There's simply no choice reflected anywhere in this record.
:THE COURT: Ms. Marchbanks, briefly, in reply.
:MS. MARCHBANKS: Briefly, Your Honor.  On the bailment point, the cases the
  plaintiff cites involve a bailment without a contract, or damage to property
  other than the bailed goods.  Neither is the case here.  On lost profits,
  counsel has just told the Court that the plaintiff's case depends on a
  witness it hasn't deposed.  The motion has been pending for two months,
  and the discovery cutoff is in December.  And on the tariff, Tillbrook is a
  sophisticated commercial shipper that shipped with Harlan for four years
  on the same terms.  It can't complain that it didn't read them.
:THE COURT: Thank you both.  I'm going to rule from the bench, and I'll ask
  the parties to prepare a short order consistent with the ruling.
> On the first issue, the motion is granted.  The plaintiff's second cause of
  action, for negligence, is dismissed.  The duties the plaintiff alleges
  were breached, to maintain the set point and to keep the reefer running
  through the delivery, are defined by the parties' agreement, and the only
  loss claimed is economic loss to the subject of that agreement and the
  consequences that followed from it.  I don't read the bailment cases the
  plaintiff relies on as creating an independent duty where, as here, the
  bailment arises out of a contract of carriage that specifies the very
  conduct at issue.  This ruling doesn't affect the plaintiff's contract
  claim, and the plaintiff is free to argue at trial that Harlan failed to
  exercise the care its contract required.
> On the second issue, the motion is denied.  There are disputed issues of
  material fact about what Harlan knew at the time it accepted this load.
  Harlan wrote "Bayline program load, must deliver 9/30 a.m." on its own
  rate confirmation.  There is testimony that Tillbrook told Harlan how much
  of its business Bayline represented, and a denial that is really a failure
  to recall.  Whether the loss of the program was within the contemplation
  of the parties is a question for the jury.  As to causation, the
  objections to the plaintiff's evidence are largely objections to its form
  at trial.  The timing of the cancellation and the purchase order are
  admissible and are enough, at this stage, to create a question of fact.
> I'll say to the plaintiff, though, that you will need admissible evidence
  of why Bayline did what it did by the time of trial, and I'd encourage you
  to take that deposition promptly.
:MR. GREER: We will, Your Honor.
:THE COURT: On the third issue, the motion is denied without prejudice.  The
  record doesn't show that Tillbrook was ever given the tariff or offered a
  choice of a higher declared value, and a reference to a document "available
  on request" is not, on this record, enough for me to say as a matter of law
  that the limitation is enforceable.  Harlan may renew the argument at
  trial, or in a motion in limine, on a fuller record.
> Is there anything else we need to address today?
:MS. MARCHBANKS: Your Honor, just the schedule.  Given the ruling, we would
  ask that the discovery cutoff be extended by thirty days for the limited
  purpose of the Bayline deposition and any follow-up.
:MR. GREER: No objection, Your Honor.
:THE COURT: All right.  The discovery cutoff is extended to January 13th for
  that limited purpose.  The trial date of March 20th stands.  Mr. Greer, will
  you prepare the order?
:MR. GREER: Yes, Your Honor.  I'll circulate it to Ms. Marchbanks by Tuesday.
:THE COURT: Very well.  Thank you, counsel.  We're in recess.
:THE CLERK: All rise.
(Proceedings concluded at 2:41 p.m.)
""")
    t.new_page()
    reporter_certificate(t, "hearing", "October 14, 2022", signature_reserved=False)
    return t


# --------------------------------------------------------------------------
# Deposition of Wendell Abernathy, Harlan's shop foreman (AMICUS layout).

def depo_abernathy(marks):
    t = Transcript("Abernathy, Wendell - Deposition 2022-09-08", "amicus")
    opening(t, marks, "WENDELL ROY ABERNATHY", "Thursday, September 8, 2022, 1:00 p.m.",
            ["Offices of Doyle Marchbanks PLLC", "1800 Ferris Street, Tenth Floor", "Ridgeford, Washington"],
            [("Examination by Mr. Greer", "x1"), ("Examination by Mr. Lusk", "x2")],
            [19], GREER, (),
            "Wendell Roy Abernathy.",
            "Mr. Abernathy, I'm Nathaniel Greer, and I represent Tillbrook Orchards in this "
                "case.",
            "No, sir.")
    t.script("""
A I met with Mr. Lusk for about an hour and went over the service records for
  trailer 5318 and the download.
Q What is your job at Harlan?
A Shop foreman.  I run the trailer and reefer side of the shop.
Q How long have you done that?
A Foreman since 2015.  I've been a reefer mechanic for twenty-two years, the
  last twelve at Harlan.
Q Do you hold any certifications?
A Refrigerant handling certification, and I'm factory trained on the
  Polar-Line units, which is most of what we run.
Q What kind of unit is on trailer 5318?
A A Polar-Line PL-7500, a 2017 model.
Q How many hours did it have on it in September of 2021?
A A little over 11,000 engine hours.
Q Is that a lot?
A That's middle-aged for a reefer.  We run them to about 20,000 before we think
  about replacing them.
Q How big is the fuel tank on that unit?
A Fifty gallons.
Q How does the driver know how much fuel is in it?
A There's a mechanical gauge on the side of the tank, and the controller shows
  a low-fuel alarm when the sender reads about ten percent.
Q Is there any way to tell from the cab how much fuel is in the reefer tank?
A No.  You have to walk back and look at the gauge.
Q How accurate is the mechanical gauge?
A They're not precise.  Quarter-tank marks.  They can stick, too, on an older
  tank.
Q Had anyone reported a sticking gauge on trailer 5318?
A Not that I found in the records.
Q What is the fuel consumption of a PL-7500 running continuous at a 33-degree
  set point?
A It depends on the ambient and the load.  With a cold load at night in the
  fall, six or seven tenths of a gallon an hour.  Pulling down a warm load in
  the daytime, up to a gallon and a quarter.
Q So at half a tank, twenty-five gallons, how long would the unit run?
A Roughly thirty to forty hours, with a cold load.
Q And the unit ran out after about fifteen hours, from a little before 5:00
  p.m. on the 28th to 3:52 a.m. on the 29th?
A It ran out at 3:52.  I can't tell you when the tank was last filled.
Q If the tank had been half full at 12:40 p.m. on the 28th, would you expect
  the unit to run out by 3:52 a.m.?
:MR. LUSK: Objection.  Calls for speculation.
:THE WITNESS: No.  Not unless it was burning a lot more than it should, or
  the tank wasn't really at half.
@ MR. GREER
Q Did you find any sign that the unit was burning more fuel than it should?
A No.  I checked the fuel system after the trip.  No leaks, injectors fine,
  nothing wrong.
Q So in your opinion, the tank was not at half when the trailer left the
  yard?
:MR. LUSK: Objection.  Form.
:THE WITNESS: I'd say it was probably less than half.  I wasn't there.
""")
    exhibit(t, 4, previously=True)
    t.script("""
@ MR. GREER
Q Mr. Abernathy, Exhibit 4 is the download from the unit.  Did you perform that
  download?
A Yes, on October 1st, when the trailer came back to the yard.
Q Who asked you to do it?
A Renata called down on the 30th and asked me to pull it as soon as the trailer
  got back.
Q How do you download the unit?
A I plug a laptop into the controller's data port and run the Polar-Line
  software.  It pulls the whole event log and the temperature record.
Q Can the record be altered?
A Not by us.  It's written by the controller.
Q The printout shows readings every hour.  Does the unit record more often than
  that?
A Every fifteen minutes for temperatures, and every event with a time stamp.
  The hourly report is just the standard printout.
Q Does the full record show anything the hourly printout doesn't?
A It shows the alarms.  Alarm 66, low fuel, at 2:51 a.m.  Alarm 63, engine
  stopped, at 3:52.  Then a manual start at 10:17, and the unit ran clean after
  that.
Q Did the unit record any door openings during the trip?
A One at 6:22 a.m. on the 30th, at delivery.  None before that after loading.
Q So between the end of loading on the 28th and the delivery, the doors were
  never opened?
A Not according to the door switch.  And that switch was new in April.
""")
    t.mark("service")
    t.script("""
Q Let's go through the service history of the unit in 2021.  You brought the
  service records with you today?
A Yes.
:MR. GREER: Let's mark those as the next exhibit, if there's no objection.
:MR. LUSK: They were produced this morning.  No objection, but we'd ask that
  they be designated confidential.
:MR. GREER: That's fine.
""")
    exhibit(t, 19)
    t.by(GREER)
    service_walkthrough(t)
    t.script("""
Q On October 4th you calibrated the sensors.  Why?
A Standard after a claim.  We check the sensors so we know whether to trust
  the download.
Q And you found both the return air and discharge air sensors within half a
  degree?
A Yes.
Q So the temperatures recorded on Exhibit 4 are accurate to within half a
  degree?
A Yes, the air temperatures.  The unit doesn't know anything about the fruit.
Q Mr. Abernathy, in September of 2021, was the reefer fuel pump at the
  Ridgeford yard working?
A It went down on the 27th.  The meter failed.  We got the part on the 30th.
Q Was there a notice to drivers?
A I put a sign on the pump and told the yard office.  I don't know what they
  did after that.
Q Where could a driver get reefer fuel after leaving Ridgeford on the route to
  Port Selden?
A Cable Junction has a reefer lane, Crossline in Millbrook has two, and there
  are a few cardlock stations along the way.
Q From the shop's point of view, whose job is it to make sure a reefer has
  fuel?
A The driver's.  It's in the handbook, and we go over it at orientation.
:MR. GREER: Thank you.  I'll pass the witness.
""")
    t.mark("x2")
    t.script("""
=EXAMINATION
@ MR. LUSK
Q Mr. Abernathy, I'm Peter Lusk.  I represent Harlan.  A couple of questions.
  Was there anything mechanically wrong with the unit on trailer 5318 in
  September of 2021?
A No.
Q Is there anything in the download that tells you the temperature of the fruit
  when it was loaded?
A No.  Only the air.
Q The return air at 5:00 p.m. on the 28th was 38.6.  Is that high or low for a
  trailer being loaded?
A It's normal, with the doors open and the dock air coming in.  I wouldn't read
  anything into it.
Q Do you have any opinion on whether the fruit was warm when it was loaded?
A No.  That's not my area.
:MR. LUSK: Nothing further.
:MR. GREER: Nothing further.
(The deposition was concluded at 2:47 p.m.)
""")
    closing(t, "Wendell Roy Abernathy", "September 8, 2022")
    return t


def service_walkthrough(t):
    for i, (day, work, finding) in enumerate(SERVICE):
        t.q("What is the entry for %s?" % day if i % 2 == 0 else "The next entry, %s?" % day)
        t.a(work[0].upper() + work[1:] + ".")
        if finding != "none":
            t.q("What did you find?")
            t.a(finding[0].upper() + finding[1:] + ".")
        elif i in (0, 6):
            t.q("Anything unusual?")
            t.a("No.  Routine.")


# --------------------------------------------------------------------------
# Deposition of Carla Benedetti-Shaw, Bayline's buyer (page image with form
# feeds).

def depo_benedetti(marks):
    t = Transcript("Benedetti-Shaw, Carla - Deposition 2022-11-03", "page-image")
    opening(t, marks, "CARLA BENEDETTI-SHAW", "Thursday, November 3, 2022, 9:30 a.m.",
            ["Harbor Suites Conference Center", "41 Wharfside Drive", "Port Selden, California"],
            [("Examination by Mr. Greer", "x1"), ("Examination by Ms. Marchbanks", "x2")],
            [], GREER, ["", "For the Witness and Non-Party Bayline Produce",
                    "Distributors, Inc.:",
                    "     ARLO PENHALLOW, ESQ., in-house counsel"],
            "Carla Renee Benedetti-Shaw.",
            "Ms. Benedetti-Shaw, I'm Nathaniel Greer, and I represent Tillbrook Orchards.  "
                "You're here under subpoena, and your company's counsel is with you.",
            "Once, in 2016, in a dispute between Bayline and a trucking company.")
    t.script("""
A I met with Mr. Penhallow and looked at the purchase orders and my e-mails
  from October of last year.
Q What is your position at Bayline?
A Senior buyer, apples and pears.
Q How long have you held that position?
A Six years.  I've been at Bayline for eleven.
Q What are your responsibilities?
A I buy all of our apples and pears, fresh, for our wholesale and retail
  customers.  I negotiate the programs with growers and I place the purchase
  orders.
Q What is a program?
A A season-long commitment.  We agree with a grower in August on volumes by
  variety and a price schedule, and then we place weekly purchase orders under
  it.
Q Is a program a binding contract?
:MR. PENHALLOW: Objection.  Calls for a legal conclusion.  You can answer if
  you know.
:THE WITNESS: It's not a contract for the whole season.  Each purchase order is
  binding.  The program is our plan, and we can change it.
@ MR. GREER
Q How long had Tillbrook been in Bayline's apple and pear program?
A Since 2014.
Q How would you rate Tillbrook as a supplier before October of 2021?
A One of our best.  Consistent quality, consistent packs.
""")
    exhibit(t, 15, previously=True)
    t.script("""
@ MR. GREER
Q Exhibit 15 is the set of purchase orders Bayline issued to Tillbrook for the
  2021 season.  Did you issue these?
A Yes.
Q Let's go through them.
A All right.
""")
    po_walkthrough(t)
    t.script("""
Q Purchase order BPD-21-4419 was the load that was rejected on September 30th?
A Yes.
Q What was that load for?
A For our Harvest Fair Markets ad.  Harvest Fair is a retail chain, 212 stores.
  They had Honeycrisp on the front page of their ad for the week of October
  1st, and they had Bosc in a secondary position.
Q What happened when the load was rejected?
A We were short.  I found about a third of the Honeycrisp from another
  supplier at a premium, and we shorted the stores on the rest.  We had no
  Bosc for the ad at all.
Q What did Harvest Fair do?
A They charged us back for the shorts under their vendor agreement, and their
  category manager called my boss.
Q What was the chargeback?
:MR. PENHALLOW: Objection.  Confidential commercial information.  I'll allow
  her to answer subject to the protective order.
:THE WITNESS: A little over $14,000.
@ MR. GREER
Q On October 12th you called Ms. Tillbrook.  What did you tell her?
A That we were moving the rest of our apple and pear program for the season to
  another grower.
Q Why?
A Because of the Harvest Fair problem.  Harvest Fair is our largest retail
  customer.  After the short, my vice president told me that I needed to be
  sure we wouldn't be short again on an ad, and I didn't have confidence in
  that supply chain any more.
Q By "that supply chain," what did you mean?
A Tillbrook and the carriers they were using.  We don't choose the carrier on
  those loads; the grower does.
Q Did you blame Tillbrook for the rejected load?
A At the time I didn't know whose fault it was.  I knew the load came in warm.
  Frankly, from where I sat, it didn't matter whose fault it was.
Q Was there any other reason for moving the program?
A The main reason was the ad.
Q Any other reason?
A Cedar Bluff Growers, who we moved the program to, had offered us Honeycrisp
  about a dollar fifty under Tillbrook's price earlier in September.  We had
  turned it down because we were happy with Tillbrook.
Q If the September 28th load had arrived on time and in good condition, would
  you have moved the program?
:MS. MARCHBANKS: Objection.  Calls for speculation.
:THE WITNESS: No.  I'm confident I wouldn't have.
@ MR. GREER
Q You sent Ms. Tillbrook an e-mail on October 12th confirming the cancellation?
A Yes.
Q Is that e-mail kept in Bayline's files in the ordinary course of business?
A Yes.  All buyer e-mails are.
Q Has Bayline bought from Tillbrook since?
A Spot purchases last February, six loads.  And we're talking with them now
  about next season.
:MR. GREER: Thank you.  I'll pass the witness.
""")
    t.mark("x2")
    t.script("""
=EXAMINATION
@ MS. MARCHBANKS
Q Ms. Benedetti-Shaw, I'm Celia Marchbanks, and I represent Harlan Freight
  Lines.  Did you ever speak to anyone at Harlan about the Tillbrook program?
A No.  I didn't know who Tillbrook's carriers were.
Q So nobody at Harlan knew what Bayline would do if a load was rejected?
:MR. GREER: Objection.  Calls for speculation.
:THE WITNESS: I never talked to them, so I don't know what they knew.
@ MS. MARCHBANKS
Q The Cedar Bluff price, a dollar fifty under Tillbrook's, how many cartons did
  Bayline buy from Cedar Bluff for the rest of the 2021 season?
A About 31,000, across all varieties.  I'd have to check.
Q So the lower price saved Bayline something like $45,000?
A On paper.  Their pears were not as good, and we had more claims.
Q Had the price difference ever come up with your vice president before October
  12th?
A It came up in September, when Cedar Bluff made the offer.
Q And you made the decision to move the program the same week Cedar Bluff
  renewed its offer?
A Cedar Bluff called again after they heard about the short.  Word gets around.
  But the decision was about the ad.
Q Had Bayline ever moved a program in mid-season before?
A Twice that I know of.  Once for quality and once when a grower's
  packinghouse burned down.
Q Never for a single rejected load?
A Never for a single rejected load.  But I'd never had a single load cost us
  our biggest customer's ad before.
:MS. MARCHBANKS: Nothing further.
:MR. GREER: Nothing further.
:MR. PENHALLOW: We'll read and sign, and we designate the testimony about the
  chargeback and pricing as confidential under the protective order.
(The deposition was concluded at 11:12 a.m.)
""")
    closing(t, "Carla Renee Benedetti-Shaw", "November 3, 2022")
    return t


def po_walkthrough(t):
    for i, (number_, day, variety, cartons, price, status) in enumerate(PURCHASE_ORDERS):
        if i == 0:
            t.q("The first purchase order is %s.  What is its date?" % number_)
            t.a("%s." % day)
        else:
            t.q(["Next is %s.  When was it issued?", "%s?", "And %s?"][i % 3] % number_)
            t.a("%s." % day if i % 3 == 0 else "%s, for delivery the following week." % day)
        t.q("What was ordered?")
        t.a("%s cartons of %s at %s a carton." % (number(cartons), variety, money(price)))
        t.q("What happened to that order?")
        t.a({"received": "It was received and paid.",
             "rejected": "That's the load that was rejected.",
             "cancelled": "Cancelled on October 12th."}[status])


# --------------------------------------------------------------------------

TRANSCRIPTS = [depo_tillbrook, depo_castellane, depo_pruitt, depo_solis, depo_feeney, depo_brandvold,
               depo_abernathy, depo_benedetti, hearing]


def build(make):
    # Two passes: the first finds the pages the index refers to.
    marks = {}
    for _ in range(2):
        t = make(marks)
        marks = t.marks
    return t


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "Tillbrook")
    os.makedirs(out, exist_ok=True)
    total = 0
    for make in TRANSCRIPTS:
        t = build(make)
        pages = t.pages()
        total += len(pages)
        text = LAYOUTS[t.layout](pages)
        with open(os.path.join(out, t.name + ".txt"), "w", encoding="ascii", newline="") as f:
            f.write(text)
        print("%-58s %-19s %3d pages" % (t.name, t.layout, len(pages)))
    print("%d transcripts, %d pages" % (len(TRANSCRIPTS), total))


if __name__ == "__main__":
    main()
