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
    23: "Night Dispatch Call Log, 9/28-9/29/21",
    24: "Reefer-Alerts Mailbox Access Report",
    25: "Night Turnover Sheet, 9/29/21",
    26: "Harlan After-Hours Procedures, 2019",
    27: "Report of Anselm D. Verrault, P.E.",
    28: "Verrault Engagement Letter, Invoices",
    29: "Polar-Line PL-7500 Capacity Data",
    30: "Hourly Weather Records, 9/28-9/30/21",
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

# Exhibit 23: calls on the night dispatch line, 8:00 p.m. on 9/28 to 8:00 a.m.
# on 9/29 (time, direction, truck, caller, minutes, the dispatcher's note).
NIGHT_LOG = [
    ("8:02 p.m.", "incoming", "288", "Luis Echeverria", 4, "empty at Calder, asking for a reload"),
    ("8:15 p.m.", "outgoing", "288", "Luis Echeverria", 2, "reload assigned for the 29th"),
    ("8:41 p.m.", "incoming", "356", "Mitch Varga", 3, "still at the shipper in Yardley"),
    ("9:20 p.m.", "incoming", "301", "Gail Pomeroy", 2, "checking her hours for the next day"),
    ("9:58 p.m.", "incoming", "", "Orchard Point Packing", 3, "shipper asking for an ETA"),
    ("10:36 p.m.", "incoming", "412", "Travis Moberly", 9, "air line down on Dunmore Pass"),
    ("10:44 p.m.", "outgoing", "", "Pass Country Road Service", 7, "road service called for 412"),
    ("11:10 p.m.", "outgoing", "412", "Travis Moberly", 3, "gave him the road service ETA"),
    ("11:52 p.m.", "incoming", "356", "Mitch Varga", 2, "loaded and rolling"),
    ("12:31 a.m.", "incoming", "377", "Annika Strand", 6, "steer tire failed near Calder"),
    ("12:40 a.m.", "outgoing", "", "Calder Tire & Truck", 5, "tire service called for 377"),
    ("1:18 a.m.", "incoming", "412", "Travis Moberly", 4, "road service not there yet"),
    ("1:26 a.m.", "outgoing", "", "Pass Country Road Service", 6, "second call, new ETA"),
    ("2:07 a.m.", "incoming", "", "Calder Tire & Truck", 2, "tire truck on scene for 377"),
    ("2:38 a.m.", "incoming", "412", "Travis Moberly", 5, "cab heater failing"),
    ("2:44 a.m.", "outgoing", "", "Pass Country Road Service", 14, "third call, asked for a supervisor"),
    ("3:05 a.m.", "outgoing", "", "Harold Dunmore", 1, "voicemail about 412"),
    ("3:31 a.m.", "incoming", "", "Harold Dunmore", 8, "returned the call"),
    ("3:40 a.m.", "incoming", "377", "Annika Strand", 3, "tire replaced, rolling"),
    ("4:12 a.m.", "incoming", "412", "Travis Moberly", 4, "road service on scene"),
    ("5:26 a.m.", "incoming", "412", "Travis Moberly", 5, "repaired and rolling"),
    ("5:50 a.m.", "incoming", "233", "Deshawn Ruddock", 1, "starting his day"),
    ("6:35 a.m.", "incoming", "", "Orchard Point Packing", 2, "asking about the 9:00 pickup"),
    ("7:15 a.m.", "incoming", "319", "Priya Nandakumar", 2, "running late to Grandview"),
    ("7:58 a.m.", "outgoing", "", "Renata Solis-Whitaker", 6, "shift handoff"),
]

# Exhibit 24: sign-ins to the reefer-alerts mailbox, 9/28 to 9/30.
MAILBOX_LOG = [("9/28", _c, _u) for _c, _u in (
    ("8:12 a.m.", "T. Galloway"), ("9:05 a.m.", "M. Achterberg"), ("10:31 a.m.", "T. Galloway"),
    ("11:48 a.m.", "M. Achterberg"), ("1:15 p.m.", "T. Galloway"), ("2:36 p.m.", "M. Achterberg"),
    ("3:50 p.m.", "T. Galloway"), ("5:02 p.m.", "M. Achterberg"), ("6:27 p.m.", "T. Galloway"),
    ("7:36 p.m.", "R. Solis-Whitaker"))]
MAILBOX_LOG += [("9/29", _c, _u) for _c, _u in (
    ("10:46 a.m.", "R. Solis-Whitaker"), ("11:03 a.m.", "W. Abernathy"), ("12:20 p.m.", "M. Achterberg"),
    ("2:05 p.m.", "T. Galloway"), ("3:41 p.m.", "M. Achterberg"), ("5:14 p.m.", "T. Galloway"),
    ("6:48 p.m.", "R. Solis-Whitaker"))]
for _i, _m in enumerate((5, 2, 4, 1, 6, 3, 0, 4, 2, 5, 1, 3)):
    _h = (20 + _i) % 24
    MAILBOX_LOG.append(("9/29" if _h >= 20 else "9/30",
                        "%d:%02d %s" % ((_h % 12) or 12, _m, "p.m." if _h >= 12 else "a.m."), "C. Fenwick"))

# The second page of Exhibit 24: messages delivered to the mailbox in each
# hour of the night shift of 9/28-9/29.
MESSAGES_BY_HOUR = list(zip(["8:00 p.m.", "9:00 p.m.", "10:00 p.m.", "11:00 p.m.", "midnight", "1:00 a.m.",
                             "2:00 a.m.", "3:00 a.m.", "4:00 a.m.", "5:00 a.m.", "6:00 a.m.", "7:00 a.m."],
                            [6, 5, 4, 7, 3, 5, 8, 6, 4, 5, 7, 6]))

# Exhibit 17, as far as trailer 5318 goes: the alarm e-mails of 9/29.
ALARMS_5318 = [("2:51 a.m.", "alarm 66, low fuel level"), ("3:52 a.m.", "alarm 63, engine stopped, shutdown")]
ALARMS_5318 += [("%d:52 a.m." % _h, "alarm 63 still active, unit not running") for _h in range(4, 10)]
ALARMS_5318 += [("10:18 a.m.", "alarm 63 cleared, unit running")]

# Exhibit 25: the night turnover sheet of 9/29 (the line it is on, the entry).
TURNOVER = [
    ("412", "Moberly.  Air line, Dunmore Pass summit.  Road service on scene 4:10, repaired 5:20, "
            "rolling.  About three hours late to Calder, call the consignee at 8."),
    ("377", "Strand.  Steer tire replaced at the Calder exit 3:35.  Calder Tire invoice to the shop."),
    ("356", "Varga.  Four hours detention at Yardley, bill the shipper."),
    ("288", "Echeverria.  Reload set for 10:00 a.m. at Calder Cold Storage."),
    ("319", "Nandakumar.  Late to Grandview, shipper told 8:30."),
    ("Orchard Point", "Wants to move the 9:00 pickup to 11:00, call them back."),
]

# Exhibit 29: net cooling capacity of the PL-7500 in continuous high speed
# (box temperature, ambient, BTU per hour).
PL7500 = [(35, 60, 41800), (35, 70, 38900), (35, 85, 34600), (35, 100, 30200),
          (50, 60, 52300), (50, 70, 49100), (50, 85, 44400), (50, 100, 39600),
          (0, 85, 19800), (0, 100, 17100)]

# Exhibit 30: hourly air temperature at the stations nearest the route,
# 5:00 p.m. on 9/28 to 11:00 a.m. on 9/29 (degrees F).
WEATHER = []
for _i, _temp in enumerate([68, 66, 62, 59, 57, 55, 54, 53, 52, 51, 50, 49, 49, 48, 51, 56, 62, 67, 70]):
    _h = (17 + _i) % 24
    WEATHER.append(("%d:00 %s" % ((_h % 12) or 12, "p.m." if _h >= 12 else "a.m."),
                    "9/28" if _i < 7 else "9/29", "Kessler Falls" if _i < 5 else "Millbrook", _temp,
                    "clear" if _i < 14 else "sunny"))

# Mr. Verrault's Table 4: the return air on the evening of 9/28 as recorded
# and as his model predicts it for fruit loaded cold and loaded warm.
PULLDOWN_COLD = [38.6, 35.8, 34.5, 34.0, 33.8, 33.7, 33.6, 33.6, 33.5, 33.5, 33.5]
PULLDOWN_WARM = [38.6, 38.3, 37.2, 36.1, 35.3, 34.8, 34.4, 34.2, 34.0, 33.9, 33.8]

# His Table 5: the top tier of cartons, hour by hour while the unit was off
# (4:00 to 10:00 a.m. on 9/29), for each case.
SHUTDOWN_COLD = [34.6, 35.3, 36.1, 36.8, 37.9, 39.2, 40.6]
SHUTDOWN_WARM = [41.2, 42.0, 42.9, 43.7, 44.8, 46.1, 47.5]

# His Table 7: the reefer fuel burned from the yard to the shutdown (period,
# what the unit was doing, hours, gallons an hour).
FUEL_BURN = [
    ("12:40 to 4:20 p.m.", "precooling the empty trailer on the way to Tillbrook", 3.7, 0.80),
    ("4:20 to 6:15 p.m.", "loading, with the doors open", 1.9, 0.90),
    ("6:15 p.m. to midnight", "pulling the load down", 5.75, 0.75),
    ("midnight to 3:52 a.m.", "holding near set point", 3.9, 0.60),
]
FUEL_FILL_CAPACITY = 42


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
# Deposition of Curtis Fenwick, Harlan's night dispatcher (Summation layout
# with form feeds).

def depo_fenwick(marks):
    t = Transcript("Fenwick, Curtis - Deposition 2022-11-17", "summation-pf")
    opening(t, marks, "CURTIS WADE FENWICK", "Thursday, November 17, 2022, 9:30 a.m.",
            ["Offices of Doyle Marchbanks PLLC", "1800 Ferris Street, Tenth Floor", "Ridgeford, Washington"],
            [("Examination by Mr. Greer", "x1"), ("Examination by Mr. Lusk", "x2"),
             ("Further Examination by Mr. Greer", "x3")],
            [23, 24, 25, 26], GREER, ["", "Also Present:  Renata Solis-Whitaker"],
            "Curtis Wade Fenwick.",
            "Mr. Fenwick, my name is Nathaniel Greer.  I represent Tillbrook Orchards, the "
                "plaintiff in this lawsuit.",
            "No.")
    t.script("""
A I met with Mr. Lusk twice, once last week for about two hours and again this
  morning for about forty-five minutes.  I looked at my call log from that
  night, the turnover sheet and the alarm e-mails.
Q Did you talk to anyone else about your deposition?
A Renata told me it would probably take most of the morning.  And I told my
  wife.
Q Have you talked to Mr. Pruitt about this case?
A No.  I haven't talked to Dale about it at all, only dispatched him.
Q Where do you live, Mr. Fenwick?
A 518 Larch Court, Ridgeford.
Q How old are you?
A Thirty-four.
Q Tell me about your education.
A High school here in Ridgeford, and about a year and a half at the community
  college.  I took the logistics classes.  I didn't finish the certificate.
Q Where did you work before Harlan?
A Five years at a parcel hub out by the airport, on the night sort, the last
  two as a shift lead.  Then two years driving a local route for a beverage
  distributor.  I had a Class B.
Q When did you start at Harlan?
A March of 2018, as an assistant to the driver managers, on days.  I moved to
  night dispatch in July of 2019.
Q And you're still on night dispatch?
A Yes.
Q What was your schedule in September of 2021?
A Four nights on, Sunday night through Wednesday night, eight p.m. to eight
  a.m.
Q So you were on duty from 8:00 p.m. on Tuesday, September 28th, to 8:00 a.m.
  on Wednesday the 29th?
A Yes.  And the next night too, Wednesday into Thursday.
Q How many dispatchers work the night shift?
A Normally two.  That week it was just me.  Lorna Pettibone, the other night
  dispatcher, was out on medical leave from the middle of September until
  November.
Q Did anyone cover for her?
A On the weekend nights one of the day dispatchers covered.  On weeknights it
  was me, and the on-call manager by phone.
Q Who was the on-call manager that week?
A Mr. Dunmore.
Q Had you asked for help?
A I mentioned it to Renata.  She said they were trying to find somebody.  It's
  hard to get people for nights.
Q How many trucks were you responsible for on a weeknight?
A Everything that's moving or sitting loaded.  On a weeknight in the fall,
  ninety to a hundred and ten trucks.
Q What does the night dispatcher do?
A Answer the after-hours line, take check calls, handle breakdowns and road
  service, reroute trucks if there's a closure, help drivers with
  appointments, and update the board for the day shift.
Q The board?
A The dispatch board.  The computer system where the loads and the trucks are.
Q Any duties concerning reefer units?
A Watch the reefer-alerts mailbox and respond to the critical alarms.
Q What does it mean to watch the mailbox?
A Open it and look at what's come in.
Q How often were you expected to do that in September of 2021?
A As often as I could.  There was no set time.
Q On an ordinary night, how often did you?
A Every hour or two on a quiet night.  Less on a busy one.
Q How many e-mails came into the mailbox on an ordinary night?
A Forty to eighty.  Most of them are nothing.  A door open at a delivery, a
  defrost cycle, a pre-trip reminder, a unit switching modes.
Q Could you sort or filter them?
A Not in 2021.  They all came in the same way, the unit number, the alarm
  number and a few words, in the subject line.
Q Did you know the alarm codes?
A The common ones.  There's a card taped to my monitor.
Q What's on the card?
A The critical alarms at the top.  63, engine stopped.  17, engine failed to
  start.  10, high discharge pressure.  And a few others.  Then the advisory
  ones underneath.
Q Where is alarm 66 on the card?
A With the advisory ones.  Low fuel level.
Q What training did you get on the mailbox?
A When I moved to nights, Lorna sat with me for a couple of weeks and showed me.
  And there's the after-hours procedures.
""")
    exhibit(t, 26)
    t.script("""
@ MR. GREER
Q Mr. Fenwick, Exhibit 26 is headed "Harlan Freight Lines, After-Hours
  Dispatch Procedures," revised June 2019.  Is that the document you're
  talking about?
A Yes.
Q Was it in effect in September of 2021?
A Yes.  It's been revised since.
Q Would you read section 3.2 into the record?
A "Night dispatch shall monitor the reefer-alerts mailbox throughout the shift
  and shall respond to critical alarms as set out in section 3.3."
Q What did you understand "throughout the shift" to mean?
A That you check it during the shift, more than once.  It doesn't say how
  often.
Q Please read section 3.3.
A "Critical alarms on loaded units, including alarm 63, engine stopped, and
  alarm 17, engine failed to start:  contact the driver immediately by phone.
  If the driver does not answer, call again after fifteen minutes, and notify
  the on-call manager if the driver cannot be reached within thirty minutes."
Q And section 3.4?
A "Advisory alarms, including alarm 66, low fuel level, and alarm 20, door
  open:  note for the driver at the next check call, or on the turnover sheet
  for day dispatch."
Q So under Harlan's procedures, if you had seen alarm 63 on trailer 5318 at
  3:52 a.m. on September 29th, what were you supposed to do?
:MR. LUSK: Objection.  Form.  The document speaks for itself.
:THE WITNESS: Call Dale right away.
@ MR. GREER
Q And if he didn't answer?
A Call again in fifteen minutes, and then Mr. Dunmore.
Q And the alarm 66 at 2:51?
A Note it for the driver at his next check call, or put it on the turnover
  sheet.
Q Could you have called the driver on an alarm 66?
A Sure.  Nothing stops you.  Some dispatchers do, if they know the load is
  important.
Q Did Harlan's drivers have check calls at night?
A Not set ones.  A driver on his ten-hour break isn't supposed to be bothered
  unless it's necessary.  That's hours of service.
Q Is a reefer about to run out of fuel on a loaded produce trailer a reason to
  wake a driver?
:MR. LUSK: Objection.  Incomplete hypothetical.  Calls for speculation.
:THE WITNESS: I'd say yes, if I'd seen it.  I didn't see it.
@ MR. GREER
Q Section 3.5 is headed "Turnover."  What does it say?
A "At the end of the shift the night dispatcher shall complete the turnover
  sheet, including the times the reefer-alerts mailbox was reviewed and any
  critical alarms and the action taken, and shall brief the day supervisor by
  phone before leaving."
Q So the turnover sheet has a place for the times you reviewed the mailbox?
A Yes.  There's a line for it.
Q We'll come to that.  Does the procedure say anything about what the night
  dispatcher should do if he's alone on the shift?
A Not that I remember.
Q Section 1.4?
A "If the volume of calls prevents the night dispatcher from performing the
  duties in this procedure, the night dispatcher shall notify the on-call
  manager."
Q Did you notify Mr. Dunmore, on the night of the 28th, that the volume of
  calls was keeping you from checking the mailbox?
A No.  I called him about truck 412.  I didn't say anything about the mailbox.
""")
    exhibit(t, 23)
    t.script("""
@ MR. GREER
Q Exhibit 23 is headed "Night Dispatch Call Log, 9/28/21 - 9/29/21."  What is
  it?
A The calls on the night dispatch line.  The phone system keeps the times and
  the numbers, and I type a note for each call on the board.  This printout puts
  the two together.
Q Who printed it?
A I think Renata did, for Mr. Lusk.
:MR. LUSK: For the record, it was produced on November 4th, Bates numbers HFL
  1288 through 1290.
@ MR. GREER
Q Does the log include calls you made or took on a cell phone?
A I don't use my cell phone for work at night.  Everything goes through the
  dispatch line, so it's recorded.
Q Let's go through it, Mr. Fenwick.  For each call, the time, whether it came
  in or went out, the truck, the caller, how long it lasted, and your note.
A All right.
""")
    night_log_walkthrough(t)
    t.script("""
Q Mr. Fenwick, from 10:36 p.m. on, how much of your night was taken up with
  truck 412?
A Most of it.  Until 5:26, when Travis was rolling again.
Q How many calls in all on the log?
A Twenty-five, counting the handoff.
Q Over twelve hours?
A Yes.  It doesn't sound like a lot, but the breakdowns are the work.  Between
  the calls you're on the computer finding road service, checking what the
  shop has authorized, getting the load information, writing it all up.
Q Between 2:44 a.m. and 2:58 a.m. you were on the phone with the road service?
A Yes.  I was on hold most of that time waiting for their night supervisor.
Q The low-fuel alarm on trailer 5318 was sent at 2:51.  You were on that call?
A Yes.
Q And at 3:52, when the shutdown alarm was sent, what were you doing?
A There's no call at 3:52.  Annika called at 3:40, and Travis at 4:12.  In
  between I was writing up the two breakdowns for the shop and the day people.
Q So for about half an hour, from 3:43 to 4:12, you had no calls?
A That's right.
Q Did you open the reefer-alerts mailbox during that half hour?
A No.
Q Why not?
A I didn't think of it.  I'd been on Travis since 10:30.  I had two breakdowns
  to write up, and 412 still wasn't fixed.
Q How about between 4:16 and 5:26?
A No.
Q Between 5:31 and 7:58?
A No.  I didn't open the mailbox that night.  I've said that from the
  beginning.
Q Did you open the dispatch board entry for Mr. Pruitt's load at any time
  that night?
A No.  There was no reason to.  He was in his sleeper.
Q If you had opened it, what would you have seen?
A The load, the pickup and delivery, the trailer number, and the special
  instructions from the rate confirmation.
""")
    exhibit(t, 1, previously=True)
    t.script("""
@ MR. GREER
Q The special instructions on Exhibit 1 include the words "Bayline program
  load, must deliver 9/30 a.m."  Would those words appear on the board?
A Yes.  The special instructions carry over.
Q Do the words "program load" mean anything to you as a dispatcher?
A That it's a regular customer load and the customer wants it handled right.
  We flag some loads that way.
Q Is there anything on the board that would have told you that the load on
  trailer 5318 was fruit?
A The commodity field.  It would say apples and pears.
Q Did Mr. Pruitt call the night dispatch line at any time on the night of the
  28th?
A No.  He's not on the log.
Q Did he ever tell you that the fruit was warm when he loaded it?
A No.  I never talked to him about the fruit on the 28th or the 29th.
Q Did you talk to him on the night of the 29th?
A Yes.  He called in on the morning of the 30th, a little after four, when he
  came off his break at Calder.
Q What did he say?
A That he was rolling to Bayline, that the unit was running fine, return air
  about 41 and coming down.  And that the pears might be soft.
Q Did he say why the pears might be soft?
A He said because the unit had been off the morning before.
Q Did he say anything about the fruit having been warm at Tillbrook?
A No.
Q Did you make a note of that call?
A On the board.  "5318 rolling to Bayline, RA 41, says pears may be soft."
""")
    exhibit(t, 24)
    t.script("""
@ MR. GREER
Q Exhibit 24 is a report headed "Mailbox Access Report, reefer-alerts,
  9/28/2021 - 9/30/2021."  Have you seen it before?
A Mr. Lusk showed it to me last week.
:MR. LUSK: For the record, that report was produced on November 2nd, with a
  declaration from the mail service vendor, under the Court's order of October
  14th.
@ MR. GREER
Q Do you know how the report was made?
A Only that the mail service keeps a record of every sign-in to the mailbox,
  who and when.
Q Each dispatcher signs in under his own name?
A Yes.  We each have our own log-in.  It's the same mailbox.
Q Let's go through it.
A Okay.
""")
    t.mark("mailbox")
    mailbox_walkthrough(t)
    t.script("""
Q The second page of Exhibit 24 is headed "Messages delivered by hour."  What
  is that?
A The number of e-mails that came into the mailbox in each hour.  The vendor
  put that on at Mr. Lusk's request, I think.
Q Let's go through the hours of your shift on the night of the 28th.
A All right.
""")
    message_count_walkthrough(t)
    t.q("So over the twelve hours of your shift, %d messages came into the mailbox, and six of "
        "them were about trailer 5318?" % sum(n for _, n in MESSAGES_BY_HOUR))
    t.a("That's what it shows.")
    t.q("And none of them was opened until 10:46 the next morning?")
    t.a("No.")
    t.script("""
Q So on the night of the 29th you opened the mailbox twelve times, about once an
  hour.  Why?
A Renata left me a note to watch 5318 and to call her if anything came in on
  it.
Q Did anything come in on 5318 that night?
A Nothing until the door opened at Bayline the next morning.
Q How long does it take to open the mailbox and look at what's come in?
A A minute or two.  Longer if there's something to deal with.
Q So it was possible, on the night of the 29th, to look at the mailbox once an
  hour?
A That night was quiet.  I had eleven calls, I think, and no breakdowns.
Q And on the night of the 28th, in the half hour between 3:43 and 4:12, you
  could have taken a minute or two to look?
:MR. LUSK: Objection.  Argumentative.  Asked and answered.
:THE WITNESS: I could have, if I'd thought of it.  I didn't think of it.
@ MR. GREER
Q Do you know why nobody on the day shift opened the mailbox between 8:00
  a.m. and 10:46 a.m. on the 29th?
A No.  You'd have to ask them.  The mornings are busy.
Q Who was on days that morning?
A Terry Galloway and Marisol Achterberg, and Renata.
Q When did you first see the alarm e-mails for trailer 5318?
A When I came in on the night of the 29th and read Renata's note.  I went back
  through the mailbox and found them.
""")
    exhibit(t, 17, previously=True)
    t.script("""
@ MR. GREER
Q Exhibit 17 is the set of alarm e-mails for trailer 5318.  Are these the
  e-mails you found?
A Yes.
Q Would you read the times and the subject lines into the record?
A All right.
""")
    alarm_walkthrough(t)
    t.script("""
Q When you found those e-mails, what did you think?
:MR. LUSK: Objection.  Relevance.
:THE WITNESS: I felt sick about it.  I knew it was on my shift.
@ MR. GREER
Q Did you talk to anyone about it?
A Renata, when she called that night to ask if anything had come in.  I told
  her I hadn't opened the mailbox the night before.
Q What did she say?
A She said she'd figured that, and that we'd talk about it later.
Q Did you?
A After the load was rejected, yes.  She asked me to write down what happened
  that night, and I did.
Q Where is that written statement?
A I gave it to her.  I don't know where it went after that.
:MR. GREER: Counsel, I don't believe we've seen a written statement from Mr.
  Fenwick.  We'd ask that it be produced.
:MR. LUSK: We'll look into it.  If it exists and it isn't privileged, we'll
  produce it.
""")
    exhibit(t, 25)
    t.script("""
@ MR. GREER
Q Exhibit 25 is a one-page form headed "Night Turnover, 9/29/21."  What is it?
A My turnover sheet from that morning.  I fill it out at the end of the shift
  for the day dispatchers.
Q Is it in your handwriting?
A Yes.
Q Would you read the entries, line by line?
A Okay.
""")
    turnover_walkthrough(t)
    t.script("""
Q Near the bottom of the form there's a printed line, "Reefer alerts reviewed,
  times."  What did you write there?
A Nothing.  It's blank.
Q Why?
A Because I didn't review them.  I wasn't going to write a time I didn't check.
Q On other mornings, what did you usually write on that line?
A The times.  Like "9:10, 11:30, 2:15, 5:40."  Whatever they were.
Q Did anyone on the day shift ask you about the blank line on the 29th?
A No.
Q The next printed line is "Critical alarms and action taken."  What did you
  write there?
A "None."
Q Was that true?
A It was true as far as I knew when I wrote it.  There was a critical alarm in
  the mailbox.  I didn't know it.
Q And the last line, "On-call manager contacted"?
A "Dunmore 3:05 and 3:31, re 412."
Q In your 7:58 call with Ms. Solis-Whitaker that morning, did you tell her you
  hadn't checked the mailbox?
A I told her it was a rough night and I hadn't got to everything.  I don't
  remember saying the mailbox in so many words.
Q She has testified that you didn't mention the alarms.
A I didn't know about the alarms, so I couldn't have mentioned them.
Q Did she ask you about the mailbox?
A No.  She asked about 412 mostly.
Q Did she look at the turnover sheet before the call?
A I fax it, well, I scan it, to the day office at the end of the shift.  I don't
  know if she had it in front of her.
Q Mr. Fenwick, how many nights were you alone on the night shift in September
  of 2021?
A From the 13th, when Lorna went out, through the end of the month.  Eleven
  of my shifts, I think.
Q On those other nights, did you fill in the "Reefer alerts reviewed" line on
  the turnover sheet?
A I believe so.  Most nights I got to it a few times.
Q Were there other nights when you left that line blank?
A Maybe one other.  I'd have to look at the sheets.
:MR. GREER: Counsel, we'd ask for the night turnover sheets for September and
  October of 2021.
:MR. LUSK: We'll take that under advisement.  I'm not sure they're within your
  requests, but we'll look at it.
@ MR. GREER
Q Before September 28th, did you tell Ms. Solis-Whitaker that you were having
  trouble keeping up on your own?
A I told her it was a lot.  She knew.  She said what she'd said before, that
  they were looking for somebody.
Q Did anyone at Harlan tell you which of your duties to let go if you couldn't
  do them all?
A No.  You do the breakdowns first.  Everybody knows that.
Q Is that written anywhere?
A The procedures say the drivers' safety comes first.  That's all.
Q Let's go to the morning of September 30th.  Were you on duty?
A Until eight, yes, and I stayed a little past that to finish the turnover.
Q Did you take a call that morning from Ms. Tillbrook?
A I think so.  A woman from Tillbrook called a little after eight asking for
  Renata.  She was upset.  She said the load had been rejected.
Q What did you tell her?
A That Renata wasn't in yet and I'd have her call as soon as she came in.  And
  that I was sorry.
Q Did you tell Ms. Tillbrook anything about the shutdown?
A No.  I didn't think it was my place.  Renata handles the customers.
Q Did you give her your name?
A I probably said "dispatch, this is Curtis."  That's how I answer.
:MR. GREER: Let's take a short break.
:MR. LUSK: Sure.
(Recess taken from 11:02 a.m. to 11:15 a.m.)
@ MR. GREER
Q Mr. Fenwick, you understand you're still under oath?
A Yes.
Q Were you disciplined by Harlan in connection with the night of September
  28th?
A No.  Renata talked to me.  There was no write-up.
Q What did she say?
A That I should have checked the mailbox, and that I should have called Mr.
  Dunmore about being alone if I couldn't keep up.  And that she knew it was a
  bad night.
Q Has anything changed about how you handle the mailbox since then?
:MR. LUSK: Objection.  Subsequent remedial measures.  You can answer.
:THE WITNESS: Yes.  We check it every thirty minutes now and initial a sheet,
  and the low-fuel alarms go to the driver's phone as a text message.
@ MR. GREER
Q Before September 2021, had you ever seen an alarm 66 on a loaded trailer?
A Many times.
Q What usually happened?
A The driver fuels it.  They get the same alarm on the unit display.  Usually by
  the time I see it, it's been cleared.
Q Had you ever seen an alarm 66 followed by an alarm 63?
A Once or twice, on empty trailers.  Never on a load before this.
Q Mr. Fenwick, if you had seen the 63 on trailer 5318 at 3:52 a.m. and called
  Mr. Pruitt, do you know whether he would have answered?
:MR. LUSK: Objection.  Calls for speculation.
:THE WITNESS: I don't know.  Drivers usually keep the phone by the bunk.  Most
  of them answer dispatch.
@ MR. GREER
Q And if he had answered, he could have fueled the unit and restarted it?
:MR. LUSK: Same objection.
:THE WITNESS: If he could get to the reefer pumps, yes.
:MR. GREER: Thank you, Mr. Fenwick.  I'll pass the witness.
""")
    t.mark("x2")
    t.script("""
=EXAMINATION
@ MR. LUSK
Q Mr. Fenwick, I have a few questions for you.  Tell us about truck 412 on the
  night of the 28th.
A Travis Moberly was westbound over Dunmore Pass with a load of frozen
  potatoes.  An air line on the trailer let go near the summit and the brakes
  set up, and he got it stopped in the chain-up area.  It was about 28 degrees
  up there.
Q Was he in any danger?
A He was off the road, but it was cold, and after a couple of hours the truck's
  heater started blowing cold air.  He was alone up there and there's no cell
  coverage except right at the chain-up area.
Q What is the first priority for a night dispatcher?
A The driver.  If a driver's stranded or hurt, that comes before everything.
Q Is that written anywhere?
A It's the first line of the after-hours procedures.  Section 1.1.
Q Would you read it?
A "The safety of drivers and the public comes first in every decision the night
  dispatcher makes."
Q And truck 377?
A Annika's steer tire came apart just outside Calder.  She got it onto the
  shoulder of the exit ramp.  A steer tire is a dangerous one.  She was shaken
  up.
Q On the night of the 28th, how many drivers were stranded at the same time?
A Two, from 12:31 until Annika was rolling at 3:40.
Q Had that happened to you before?
A Not two at once, on my own.
Q Who is responsible for keeping fuel in a reefer unit?
A The driver.  It's in the driver handbook.
Q Does night dispatch have any way to know how much fuel is in a reefer tank?
A No.  Only the alarm when it gets low.
Q Under the procedures in effect in 2021, was a low-fuel alarm a critical alarm
  or an advisory alarm?
A Advisory.
Q And what was the night dispatcher to do with an advisory alarm?
A Note it for the next check call or the turnover sheet.
Q Did Mr. Pruitt have a check call scheduled that night?
A No.  He was on his break.
Q Were you ever told, before September 28th, that the load on trailer 5318 was
  a priority?
A No.  Nobody told me anything about that load.
Q Did Ms. Solis-Whitaker tell you at the start of your shift on the 28th that
  the driver had reported the fruit warm?
A No.
Q Have you ever been disciplined by Harlan for anything?
A No.
:MR. LUSK: Nothing further.
""")
    t.mark("x3")
    t.script("""
=FURTHER EXAMINATION
@ MR. GREER
Q Mr. Fenwick, you said that driver safety comes first.  By 3:40 a.m. on the
  29th, Ms. Strand was rolling again?
A Yes.
Q And the road service for Mr. Moberly had been escalated to a supervisor, and
  Mr. Dunmore had called you back?
A Yes.
Q Was there anything you could do for Mr. Moberly between 3:43 and 4:12 other
  than wait for the road service?
A Keep in touch with him.  He had my number.
Q He didn't call you during that time?
A No.  He called at 4:12 when they got there.
Q And section 1.4 of the procedures said that if the volume of calls kept you
  from doing your duties, you were to tell the on-call manager?
A Yes.
Q You spoke with Mr. Dunmore for eight minutes at 3:31?
A About 412, yes.
Q You didn't tell him you hadn't been able to check the reefer-alerts mailbox?
A No.  It didn't come up.
:MR. GREER: Nothing further.
:MR. LUSK: Nothing further.  We'll read and sign.
(The deposition was concluded at 12:04 p.m.)
""")
    closing(t, "Curtis Wade Fenwick", "November 17, 2022")
    return t


def night_log_walkthrough(t):
    follow = {
        "10:36 p.m.": ("What happened to truck 412?",
                       "Travis lost an air line on the trailer near the summit of Dunmore Pass, "
                       "westbound.  The brakes set up.  He got it stopped in the chain-up area."),
        "10:44 p.m.": ("Why Pass Country?",
                       "They're the only road service that will go up the pass at night.  They're "
                       "out of Calder."),
        "12:31 a.m.": ("Where was Ms. Strand?",
                       "On the shoulder of the Calder exit ramp, off the interstate."),
        "2:38 a.m.": ("His heater was failing?",
                      "The truck was idling for heat, and the heater started blowing cold.  It was "
                      "about 28 degrees at the summit."),
        "2:44 a.m.": ("Fourteen minutes?",
                      "I was on hold most of it, waiting for their night supervisor."),
        "3:05 a.m.": ("Why did you call Mr. Dunmore?",
                      "The procedures say you call the on-call manager if a driver is stranded "
                      "more than four hours, or if there's a safety issue.  Both were true."),
        "3:31 a.m.": ("What did Mr. Dunmore say?",
                      "To stay after the road service, and if they weren't there by five, to "
                      "call the state patrol and have them check on Travis."),
        "7:58 a.m.": ("That's your handoff call to Ms. Solis-Whitaker?",
                      "Yes.  I call the day supervisor at the end of every shift."),
    }
    ways = ["What's the first call?", "The next one?", "And the next?", "What comes after that?"]
    for i, (clock, way, truck, who, minutes, note) in enumerate(NIGHT_LOG):
        t.q(ways[0] if i == 0 else ways[1 + i % 3])
        what = ("truck %s, %s" % (truck, who)) if truck else who
        length = "%d minute%s" % (minutes, "" if minutes == 1 else "s")
        if i % 2 == 0:
            t.a("%s, %s, %s, %s.  My note says \"%s.\"" % (clock, way, what, length, note))
        else:
            t.a("%s %s, %s, %s, \"%s.\"" % (clock, way, what, length, note))
        if clock in follow:
            t.q(follow[clock][0])
            t.a(follow[clock][1])


def mailbox_walkthrough(t):
    for i, (day, clock, user) in enumerate(MAILBOX_LOG):
        if i == 0:
            t.q("The first entry is at %s on the 28th.  Who signed in?" % clock)
            t.a("%s.  That's Terry Galloway, on days." % user)
            continue
        if user == "C. Fenwick" and MAILBOX_LOG[i - 1][2] != user:
            t.q("And the next?")
            t.a("%s on the %sth, C. Fenwick.  That's me, at the start of my shift." % (clock, day[2:]))
            continue
        if MAILBOX_LOG[i - 1][0] != day and user != "C. Fenwick":
            t.q("What is the next entry after %s on the %sth?" % (MAILBOX_LOG[i - 1][1],
                                                                MAILBOX_LOG[i - 1][0][2:]))
            t.a("%s on the %sth, %s." % (clock, day[2:], user))
            t.q("So there is no sign-in to the mailbox at any time during your shift on the "
                "night of the 28th?")
            t.a("No.  There isn't.")
            t.q("And the first sign-in on the 29th is Ms. Solis-Whitaker at 10:46 a.m.?")
            t.a("Yes.")
            continue
        t.q(["%s?", "And %s?", "The next one, at %s?"][i % 3] % clock)
        if user == "W. Abernathy":
            t.a("Wendell Abernathy, from the shop terminal.")
        elif i % 2:
            t.a("%s." % user)
        else:
            t.a("%s, on the %sth." % (user, day[2:]))


def message_count_walkthrough(t):
    for i, (hour, count) in enumerate(MESSAGES_BY_HOUR):
        nxt = MESSAGES_BY_HOUR[i + 1][0] if i + 1 < len(MESSAGES_BY_HOUR) else "8:00 a.m."
        if i == 0:
            t.q("From %s to %s?" % (hour, nxt))
        else:
            t.q(["And the hour from %s?" % hour, "From %s?" % hour, "%s to %s?" % (hour, nxt)][i % 3])
        t.a("%d messages." % count if i % 2 == 0 else "%d." % count)
        if hour == "2:00 a.m.":
            t.q("Is the 2:51 low-fuel alarm on trailer 5318 one of those?")
            t.a("Yes.  It would be.")
        if hour == "3:00 a.m.":
            t.q("And the 3:52 shutdown alarm is in that hour?")
            t.a("Yes.")


def alarm_walkthrough(t):
    for i, (clock, subject) in enumerate(ALARMS_5318):
        t.q("The first e-mail?" if i == 0 else ["The next?", "And the next one?"][i % 2])
        t.a("%s on the 29th, \"Unit 5318 %s.\"" % (clock, subject) if i % 3 == 0 else
            "%s, \"Unit 5318 %s.\"" % (clock, subject))
    t.q("So there was an e-mail about trailer 5318 every hour from 3:52 to 9:52, and "
        "nobody opened any of them until 10:46?")
    t.a("That's what the report shows.")


def turnover_walkthrough(t):
    for i, (line, entry) in enumerate(TURNOVER):
        t.q("The first line?" if i == 0 else ["The next line?", "And after that?"][i % 2])
        t.a(("Truck %s.  %s" if line.isdigit() else "%s.  %s") % (line, entry))
        if line == "412":
            t.q("Did you call the consignee for Mr. Moberly's load?")
            t.a("No, that was for the day people.  I just flagged it.")
        if line == "356":
            t.q("Is there anything on the sheet about truck 5318 or Mr. Pruitt?")
            t.a("No.")


# --------------------------------------------------------------------------
# Deposition of Anselm Verrault, Harlan's refrigeration expert (AMICUS
# layout).

def depo_verrault(marks):
    t = Transcript("Verrault, Anselm - Deposition 2022-12-06", "amicus")
    opening(t, marks, "ANSELM D. VERRAULT, P.E.", "Tuesday, December 6, 2022, 9:00 a.m.",
            ["Offices of Greer Hollis & Vance LLP", "220 Larkspur Avenue, Suite 400", "Kessler Falls, Washington"],
            [("Examination by Mr. Greer", "x1"), ("Examination by Ms. Marchbanks", "x2"),
             ("Further Examination by Mr. Greer", "x3")],
            [27, 28, 29, 30], GREER, (),
            "Anselm Dexter Verrault.",
            "Mr. Verrault, my name is Nathaniel Greer.  I represent Tillbrook Orchards.  "
                "You've been designated by Harlan Freight Lines as an expert witness in this case.",
            "Yes.  I'd estimate about forty-five times, over the last ten years.")
    t.script("""
A I reread my report and Dr. Brandvold's report and the transcript of her
  deposition, and I met with Ms. Marchbanks for about three hours on Friday.
Q Did you meet with anyone else?
A Mr. Lusk was there for part of the meeting.  And I spoke with Mr. Abernathy
  by phone last week about the fuel gauge on the unit.
Q What did you and Mr. Abernathy discuss?
A Whether the gauge had been replaced since the trip.  He told me it hadn't.
Q Did you bring anything with you today?
A My file, which I understand was produced to you last week, and a copy of my
  report with a few tabs in it.
Q Are there any notes on the tabs?
A Page numbers only.
""")
    exhibit(t, 27)
    t.script("""
@ MR. GREER
Q Mr. Verrault, Exhibit 27 is a document headed "Report of Anselm D. Verrault,
  P.E.," dated September 30, 2022.  Is that your report?
A Yes.
Q Is it complete, with its tables and appendices?
A It appears to be.
Q Did you write it yourself?
A Yes.  My associate, Nadia Quennell, ran some of the model cases at my
  direction and prepared the figures.  The text is mine.
Q Is there anything in it you'd like to correct?
A One small thing.  On page 11 I gave the inside length of the trailer as
  52 feet 4 inches.  It's 52 feet 6 inches.  The model uses the right figure.
Q Anything else?
A No.
Q Let's talk about your background.  What is your education?
A A bachelor of science in mechanical engineering in 1986 and a master of
  science in 1989, with a concentration in the thermal sciences.
Q After 1989?
A I went to work for Polar-Line Transport Refrigeration in Corvell, Oregon, as
  a test engineer.  I was there twenty-two years.  For the last nine I managed
  their performance test laboratory.
Q What did the performance test laboratory do?
A We measured the capacity of every unit model Polar-Line made, in a
  calibrated test chamber, at a range of box and ambient temperatures.  That's
  where the published capacity figures come from.
Q Did that include the PL-7500?
A The PL-7500 was released in 2014, after I left.  I tested its predecessor,
  the PL-7200, which has the same compressor and a slightly smaller
  evaporator.  I've since reviewed the PL-7500 test data as a consultant.
Q When did you leave Polar-Line?
A At the end of 2011.  In 2012 I started my own firm, Verrault Thermal
  Engineering, in Corvell.
Q What does your firm do?
A Engineering consulting on refrigerated transport and storage.  Equipment
  evaluations for fleets, design reviews for trailer builders, failure
  analysis, and litigation.
Q What share of your work is litigation?
A In the last three years, about sixty-five percent.
Q In your litigation work, how often are you retained by carriers or their
  insurers, as opposed to shippers?
A About three-quarters of the time by carriers or their insurers.
Q Have you ever been retained by Harlan Freight Lines before?
A No.  I have been retained by Ms. Marchbanks' firm in two earlier cases, for
  other carriers.
Q Are you licensed as a professional engineer?
A In Oregon and Washington.
Q Have you ever been excluded as an expert by a court?
A No.
Q Have you published?
A Eight or nine conference papers, mostly on air distribution in refrigerated
  trailers, and I was a co-author on a chapter on transport refrigeration in
  an engineering handbook.  They're listed on my CV.
Q Is there a paper on what you call return air bypass?
A Yes.  A 2006 paper on bypass in top-air-delivery trailers.
Q What loads did that paper study?
A Simulated loads.  Pallets of water-filled containers in a test trailer in
  the chamber at Polar-Line.
Q Not fruit?
A Not fruit.  The containers were chosen to have about the same thermal mass
  as a pallet of apples.
Q Mr. Verrault, you're not a postharvest physiologist?
A No.
Q You have no degree in plant science or horticulture?
A No.
Q You've never published on the storage or ripening of fruit?
A No.
Q Are you offering any opinion in this case on what caused the breakdown and
  decay that the inspector found at delivery?
A Only as to temperature.  I rely on Dr. Brandvold's respiration figures and on
  the general principle that warmer fruit deteriorates faster.  I don't offer an
  opinion on the physiology.
Q When were you retained in this case?
A In May of this year, by Ms. Marchbanks.
""")
    exhibit(t, 28)
    t.script("""
@ MR. GREER
Q Exhibit 28 is your engagement letter and your invoices.  What is your rate?
A $425 an hour for analysis and $525 an hour for testimony, plus travel
  expenses.
Q How much have you billed so far?
A Through November, 52.5 hours, $22,312.50.  That doesn't include today or the
  preparation on Friday.
Q And the model runs by Ms. Quennell, are those included?
A Her time is billed separately at $190 an hour.  I believe it's about
  eighteen hours.
Q What were you asked to do?
A To evaluate the performance of the reefer unit on trailer 5318 during the
  trip, to review Dr. Brandvold's analysis, and to give my opinions about the
  temperature history of the load.
Q What materials did you review?
A They're listed in Appendix A.  The unit download, the alarm e-mails, the
  driver's electronic log, the fuel report, the service records, the loading
  log and the tunnel sheets, the bill of lading, Bayline's receiving report,
  the inspection certificate, Dr. Brandvold's report, the deposition
  transcripts through Mr. Abernathy, and the Polar-Line data for the PL-7500.
Q Did you inspect the trailer?
A Yes.  On August 16th of this year, at the Harlan yard in Ridgeford, with
  Mr. Abernathy.
Q What did you do?
A I measured the trailer, the floor and the air chute, I photographed the
  unit and the sensor locations, and I ran an empty pull-down to check that
  the unit was performing to specification.
Q Was it?
A Yes, within the normal range for a unit of its hours.
Q Tell me about the floor.
A It's a grooved aluminum duct floor, the usual kind on a produce trailer.  The
  grooves run front to back, about an inch and an eighth deep.  They carry the
  return air forward under the pallets to the unit.
Q And the air chute?
A A fabric chute along the ceiling, from the unit back about forty feet.  It
  was intact, with no repairs.
Q Did you measure anything else?
A The inside dimensions, the door seals, which were in good condition, and
  the position of the return air sensor.  I also took the wall thickness at
  the nose and the rear so I could estimate the heat coming through the walls.
Q Did you do any test with a load in the trailer?
A No.  I had no load, and it would not have been the same load in any case.
Q By August of 2022, the unit had been serviced several times since the trip?
A Yes.  The fuel system check, the sensor calibration, and a defrost damper.
  None of that would change the capacity.
Q Were you aware that Dr. Brandvold was told the trailer was not available for
  inspection?
:MS. MARCHBANKS: Objection.  Form.  Assumes facts not in evidence.
:THE WITNESS: I wasn't aware of that.  I asked to see it and it was arranged.
@ MR. GREER
Q How many opinions do you offer?
A Four.  They're at page 3 of the report.
Q Please state the first.
A That the return air temperature recorded by the unit is not a reliable
  measure of the pulp temperature of the fruit, and that the pull-down
  recorded on the evening of September 28th is consistent with fruit loaded at
  the temperatures Mr. Pruitt reported.
Q The second?
A That Dr. Brandvold's capacity calculation in her Appendix C understated the
  capacity of the unit at the conditions of that evening.
Q The third?
A That the unit functioned properly throughout the trip, and that the shutdown
  from 3:52 to 10:17 on September 29th was caused by fuel exhaustion and not by
  any fault of the unit.
Q And the fourth?
A That fruit loaded at 33 to 35 degrees would not have reached the
  temperatures Mr. Feeney measured at delivery as a result of the shutdown
  alone, and that fruit loaded at 41 to 46 degrees would have.
Q Let's start with the unit's capacity, your second opinion.
""")
    exhibit(t, 29)
    t.script("""
@ MR. GREER
Q Exhibit 29 is headed "Polar-Line PL-7500, Net Cooling Capacity, Continuous
  High Speed."  Is that the data you relied on?
A Yes.  It's the manufacturer's published table.
Q Would you read the figures into the record?
A Certainly.
""")
    capacity_walkthrough(t)
    t.script("""
Q Dr. Brandvold used the figure for a 35-degree box at 85 degrees ambient,
  34,600 BTU per hour, and reduced it by twenty percent.  What's wrong with
  that?
A The ambient.  Nobody's trailer was sitting in 85-degree air that evening.
  The air temperature was in the fifties and sixties.  At 60 degrees ambient
  the table gives 41,800, which is half again what she used after her
  reduction.
Q She testified that even at full rated capacity the answer is the same.  Do
  you disagree?
A I disagree with her calculation, but I'll be candid with you.  My main point
  isn't capacity.  It's where the air goes.  A unit can have all the capacity
  in the world and still leave the middle of a tight pallet warm.
Q So your second opinion, by itself, doesn't change the result of her
  Appendix C?
A By itself, no.  It's part of why I don't accept her reasoning.
Q Where did you get the air temperatures for that evening?
""")
    exhibit(t, 30)
    t.script("""
@ MR. GREER
Q Exhibit 30 is headed "Hourly Weather Records, 9/28-9/30/21."  What is it?
A The hourly observations from the two weather stations nearest the route,
  Kessler Falls for the evening and Millbrook for the night and the next
  morning.  Ms. Quennell downloaded them from the public weather service
  archive.
Q Let's put them on the record.
A All right.
""")
    weather_walkthrough(t)
    t.script("""
Q So from the time the unit shut down at 3:52 until it was restarted at 10:17,
  the outside air went from about 49 degrees to about 67?
A Yes, and it was sunny after seven.
Q Let's turn to your first opinion.  Explain, please, why you say the return
  air temperature isn't a reliable measure of the pulp temperature.
A In a top-air-delivery trailer like this one, the unit blows cold air out the
  top of the unit, along the ceiling, through the air chute toward the rear
  doors.  The air comes down at the rear, and it comes back to the unit along
  the floor and the side walls, and some of it through the pallets.  The return
  air sensor sits in the return opening at the bottom of the unit, so it
  measures the mixture of everything that comes back.
Q And some of that air hasn't passed through the pallets?
A A good deal of it.  With pallets loaded tight, side to side and nose to tail,
  much of the air takes the easy path, down the walls and along the floor
  grooves, without going through the cartons.  That's what I call bypass.  The
  air that bypasses the load comes back only a little warmer than it left.  So
  the return air reading is pulled toward the discharge air, and it can read
  close to set point while the center of the pallets is still well above it.
Q How much of the air bypassed the load on this trailer?
A My model uses a bypass fraction of 0.45.  That is, forty-five percent of the
  air returns without passing through the pallets.
Q Where does 0.45 come from?
A The published range for tight-loaded pallets in top-air trailers is roughly
  0.30 to 0.60.  My own 2006 measurements were in that range.
Q That's the range.  How did you choose 0.45 within it?
A I ran the model for several values and chose the one that best fit the
  recorded return air on the evening of the 28th.
Q You chose the bypass fraction that made your warm-start curve match the
  record?
:MS. MARCHBANKS: Objection.  Form.  Argumentative.
:THE WITNESS: I chose the value within the published range that gave the best
  fit to the record.  That's the ordinary way a model like this is calibrated.
  You can't measure the bypass on a trip that's over.
@ MR. GREER
Q When you did that fitting, you were assuming that the fruit was loaded at 41
  to 46 degrees?
A For the warm-start case, yes.
Q So you started from Mr. Pruitt's readings, and you adjusted the bypass until
  the model reproduced the return air record?
A Within the published range, yes.
Q If you had used 0.30, at the bottom of the range, what would your warm-start
  curve have shown?
A Return air two to three degrees higher than the record between 7:00 and
  11:00 p.m.
Q Higher than the record?
A Yes.
Q And at 0.60?
A Below the record, by a degree or so, at the same hours.
Q Did you run the cold-start case with the same bypass fraction?
A Yes.  Both cases use 0.45.  That's the only fair comparison.
Q Did you try to find the bypass fraction that best fit the record if the fruit
  was loaded cold?
A Yes.  No value within the published range reproduces the slow decline between
  7:00 p.m. and midnight with cold fruit.  The cold curve drops too fast.
Q Let's look at the comparison.  It's Table 4 of your report?
A Yes.
Q Please read it, hour by hour:  the time, the recorded return air, your
  cold-start prediction and your warm-start prediction.
A All right.
""")
    t.mark("table4")
    pulldown_walkthrough(t)
    t.script("""
Q Mr. Verrault, at what time did your model close the trailer doors?
A Both cases start at 5:00 p.m. with the doors closed and the load in place.
  That's the first reading in the download.
Q Mr. Castellane testified that the last pallet went on at 6:02 and that the
  doors were closed and sealed by about 6:15.  Did you know that?
A I read his deposition.
Q So between 5:00 and 6:15 the doors were open, the forklift was going in and
  out, and dock air at about 40 degrees was coming into the trailer?
A For part of that time, yes.
Q And the load wasn't all in place at 5:00?
A No.  About two-thirds of it, on his log.
Q Your model didn't account for that?
A It doesn't model the loading.  It starts with a closed, loaded trailer at
  5:00.
Q With the doors open until 6:15, the return air would stay elevated until then,
  wouldn't it?
A It would stay elevated during loading, yes.
Q So if your cold-start curve began when the doors were actually closed, it
  would begin about an hour and a quarter later than it does in Table 4?
A Roughly, yes.
Q And shifted an hour and a quarter later, your cold-start curve would read
  about 36.5 at 7:00, 34.8 at 8:00 and 34.1 at 9:00?
:MS. MARCHBANKS: Objection.  Form.  Counsel is testifying.
:THE WITNESS: I haven't run that case.  Shifting the curve would bring it closer
  to the record in the early hours.  I can't tell you by how much without
  running it.
@ MR. GREER
Q You'd agree that's a case you should run?
A I'd be willing to run it.
Q Compare those shifted numbers to the record:  36.8 recorded at 7:00, 35.9 at
  8:00, 35.2 at 9:00.  Within about a degree, aren't they?
:MS. MARCHBANKS: Same objection.
:THE WITNESS: Those aren't my numbers, Mr. Greer.  If you're asking whether a
  later start would narrow the gap, yes, it would narrow it.
@ MR. GREER
Q Thank you.  Let's go to the shutdown.  You agree the unit shut down at 3:52
  a.m. on the 29th because it ran out of fuel?
A Yes.
Q You found nothing wrong with the unit?
A Nothing.  The fuel system was tight and the unit performed normally after
  the restart.
Q The reefer tank holds fifty gallons?
A Yes.
Q And the Crossline purchase was 38.2 gallons?
A Yes.
Q In your opinion, what was in the tank when the trailer left the Ridgeford
  yard at 12:40 p.m. on the 28th?
A I worked it back from the fuel burned.  It's Table 7.
Q Would you take us through Table 7?
A Yes.
""")
    fuel_burn_walkthrough(t)
    t.script("""
Q Not half a tank, as Mr. Pruitt said?
A Not on my calculation.  If it had left with twenty-five gallons, it would
  still have had about fourteen gallons in the tank at 3:52, and it wouldn't
  have stopped.
Q Your burn rates assume the unit was pulling down the load the way the
  return air record shows?
A Yes.  I used the rates for the recorded temperatures and the outside air.
Q Harlan's driver handbook requires three-quarters of a tank at pickup?
A So I understand.
Q If the tank had been three-quarters full at pickup, would the unit have run
  out of fuel before Mr. Pruitt woke up at 9:55 a.m.?
A No.  It would have had fuel to spare.
Q The unit sent a low-fuel alarm at 2:51, an hour before it shut down?
A Yes, that's the alarm 66.  It trips at about ten percent on the sender.
Q If the driver had added fuel in that hour, the unit wouldn't have shut down?
A That's right.
Q So the shutdown was entirely preventable?
:MS. MARCHBANKS: Objection.  Form.
:THE WITNESS: Yes.  A fuel exhaustion shutdown is always preventable.
@ MR. GREER
Q While the unit was off, the return air rose from 34.3 at 4:00 to 58.4 at
  10:00.  What does that tell you?
A That the air in the trailer was taking heat from somewhere.  The walls, and
  the fruit.  In my opinion, the rise is too fast for a load of fruit at 34
  degrees.  With the outside air between 49 and 67, the air in a closed trailer
  full of fruit at 34 shouldn't climb to 58 in six hours.  It follows the fruit
  more than the outside.  That rise tells me the top tiers were already warm.
Q Where exactly is the return air sensor?
A In the return air opening of the unit, behind the grille, at the bottom of the
  evaporator section on the nose of the trailer.
Q Inside the unit housing?
A Inside the evaporator section, which is on the trailer side of the front
  wall.
Q When the unit is off, is any air moving past that sensor?
A No.  The fans are off.
Q So with the unit off, the sensor is reading still air in the evaporator
  section, at the front wall of the trailer?
A Yes.
Q The front wall sits directly behind the unit housing?
A Yes.
Q And the unit housing is on the outside of the nose, exposed to the sun?
A Yes.
Q Mr. Pruitt testified that he parked in the back row on the east side of the
  Crossline lot.  Do you know which way the nose of the trailer faced?
A No.
Q If the nose faced east, the sun would have been on the unit from sunrise on?
A It would have been on the unit, yes.
Q And the engine of the unit, which had been running for fifteen hours before it
  stopped, sits in that housing?
A Yes.
Q Did you account in your model for solar heating of the unit housing, or for
  the heat of the engine compartment, when you used the return air readings
  from the shutdown?
A Not separately.  The wall heat gain in the model uses an average outside
  temperature.
Q So you'd agree that, with the unit off, the return air sensor reading isn't
  a reliable measure of the temperature of the load either?
:MS. MARCHBANKS: Objection.  Form.
:THE WITNESS: It's less reliable with the unit off than with it running.  I
  agree with that.  It's still information.
@ MR. GREER
Q You'd agree that when the unit is off, the reading at the sensor can be
  higher than the air around the load?
A It can be.
Q Your report also has a table of what your model predicts for the fruit
  during the shutdown itself.  That's Table 5?
A Yes.  The average pulp temperature of the top tier of cartons, hour by hour,
  for each case.  The top tier is the fruit nearest the warm air.
Q Please read it.
A All right.
""")
    shutdown_walkthrough(t)
    t.script("""
Q So on the cold-start case, the top tier of cartons warmed about six degrees
  while the unit was off?
A Yes.  The top tier.  The center of the pallets warmed much less.
Q And it kept warming after the restart, until the unit brought the air back
  down?
A For an hour or two, yes.  The fruit lags the air.
Q Mr. Verrault, you also say in your fourth opinion that fruit loaded at 33 to
  35 degrees would not have reached the delivery temperatures as a result of
  the shutdown alone.  What did your model predict for each pallet at delivery?
A That's Table 6.  It gives the measured temperature from Mr. Feeney's report,
  and the model's prediction for each case.
Q Would you read it?
A Yes.
""")
    delivery_model_walkthrough(t)
    t.script("""
Q The warm-start case is the one whose bypass fraction you fitted to the
  record?
A Yes.  The same fraction is used in both cases.
Q Dr. Brandvold's model, with cold fruit, also matched Mr. Feeney's readings
  within about a degree and a half, didn't it?
A That's what her Table D-2 says.  I don't accept her heat transfer
  coefficient.
Q Let me ask you about a case that isn't in your report.  Did you run the
  warm-start case with no shutdown, that is, fruit loaded at 41 to 46 and the
  unit running continuously all the way to Port Selden?
A Yes.  Ms. Quennell ran it at my request.  It's in my working file.
Q What did it show?
A Pulp temperatures at delivery between about 35.6 and 37.9 degrees.
Q For every pallet?
A For every pallet.  The pears at the rear were at the top of the range.
Q Mr. Feeney testified that Bayline accepts apples and pears at 36 degrees or
  below, takes fruit between 36 and 40 with a note, and that over 40 it's the
  manager's call.  Under your own warm-start model, if the unit had kept
  running, every pallet would have arrived below 38 degrees?
:MS. MARCHBANKS: Objection.  Form.  Beyond the scope of the report.
:THE WITNESS: Below 38, yes.  I'm not offering an opinion on what Bayline
  would have done with it.
@ MR. GREER
Q But below the 40-degree line Mr. Feeney described?
A Yes.
Q So on your own model, whether the fruit was loaded at 33 or at 46, the load
  would have arrived below 40 degrees if the unit had not run out of fuel?
:MS. MARCHBANKS: Objection.  Form.  Compound.
:THE WITNESS: On my model, yes.  That's the arithmetic.
@ MR. GREER
Q Why isn't the no-shutdown run in your report?
A I wasn't asked about it.  My assignment was the temperature history of the
  load as it happened.
Q Who decided what went into the report?
A I did.
:MR. GREER: Counsel, we'd ask that the no-shutdown run and any other model
  runs in Mr. Verrault's working file that haven't been produced be produced.
:MS. MARCHBANKS: We'll produce the working file.  I believe most of it has
  been produced already, but we'll check.
:MR. GREER: Thank you.  Let's take our lunch break.
(Recess taken from 12:04 p.m. to 1:07 p.m.)
@ MR. GREER
Q Mr. Verrault, you understand you're still under oath?
A Yes.
Q Did you discuss your testimony with anyone over the lunch break?
A I had lunch with Ms. Marchbanks and Mr. Lusk.  We talked about the drive
  back to Corvell.
Q Let's talk about Mr. Pruitt's readings.  Your warm-start case assumes that
  his readings of 41, 44 and 46 degrees were accurate?
A It assumes they were representative of the load, yes.
Q Have you seen the thermometer he used?
A No.
Q Do you know its make or model?
A He described it as a dial thermometer from a kit.  That's all I know.
Q Do you know whether it was ever calibrated?
A He testified he didn't know that it ever was.
Q What is the accuracy of a dial probe thermometer of that kind?
A A good one, calibrated, about plus or minus two degrees.  Uncalibrated, I
  couldn't tell you.  They can be off by more.  They can also be bent.
Q Is there a recognized practice for checking pulp temperature at loading?
A Yes.  The carrier guidance I'm familiar with says to use a calibrated probe
  thermometer, to precool the probe, to sample several cartons from different
  pallets and different positions, to take the reading in the center of the
  fruit, and to record the readings and the pallet numbers on the bill of
  lading before signing.
Q Did Mr. Pruitt follow that practice?
A Not fully.  He sampled three fruit, and he didn't record anything.
Q Harlan's own handbook says the same thing, doesn't it?  Record warm readings
  on the bill of lading?
A I understand it does.
Q Did you consider the possibility that his thermometer read high?
A I considered it.  I have no information either way.
Q If his thermometer had read eight degrees high, the fruit would have been at
  33 to 38, not 41 to 46?
:MS. MARCHBANKS: Objection.  Incomplete hypothetical.
:THE WITNESS: If it read eight degrees high, yes.  I have no basis to assume
  that.
@ MR. GREER
Q You have no basis to assume it read accurately either?
A I have his testimony, and the return air curve, which in my analysis is
  consistent with it.
Q Mr. Pruitt probed three fruit, on pallets he couldn't identify, at a time he
  couldn't fix.  Mr. Castellane probed one fruit on each of twenty-two
  pallets, with a thermometer that had been checked in an ice bath that
  morning, and wrote each reading down.  In your opinion, which set of
  readings is more reliable as a measurement?
:MS. MARCHBANKS: Objection.  Form.
:THE WITNESS: As a set of measurements, Mr. Castellane's is more complete and
  better documented.  My point is different.  His readings were taken in the
  cooler doorway and on the dock, some of them well before the fruit went onto
  the trailer.  They don't tell us what the fruit was in the trailer at 6:15.
@ MR. GREER
Q You're not suggesting that Mr. Castellane's readings are false?
A No.  I have no reason to think that.
Q The fruit went from a 33-degree cooler onto a 40-degree dock and into a
  trailer that had been precooled to 34?
A That's my understanding.
Q How much would the center of a pallet of apples at 33 degrees warm in an
  hour on a 40-degree dock?
A Very little.  A few tenths of a degree.
Q Then where would the fruit have picked up eight to thirteen degrees between
  the cooler and the trailer?
A I'm not saying it did.  I'm saying that the readings taken on the trailer, by
  the driver, were warm, and the return air curve is consistent with them.
  How the fruit came to be warm isn't something I can tell you.
Q You looked at the tunnel sheets, Exhibit 22?
A Yes.
Q They show every pallet coming out of the forced-air tunnel at 34 or below on
  the 27th?
A Yes.
Q And the fruit was in a 32- to 33-degree cooler from then until it was staged
  on the 28th?
A According to Mr. Castellane.
Q Do you have any evidence that the cooler was not at 32 to 33 degrees that
  night?
A No.
Q Mr. Verrault, Dr. Brandvold calculated that fruit at an average of 44
  degrees holds about 370,000 BTU more heat than the same fruit at 33.  Do you
  agree with that figure?
A It's about right.  I get 362,000, with a slightly different specific heat for
  the pears.
Q At your capacity figure of 41,800 BTU an hour, how long would the unit take
  to remove that heat, if every BTU of its capacity went into the fruit?
A Something under nine hours.  In practice longer, because some of the
  capacity goes to the heat through the walls and the respiration, and because
  the heat can't leave the pallets that fast.
Q So on your own figures, if the fruit had been at 44 degrees, the unit could
  not have brought it down to 34 by midnight?
A Not the fruit.  That's consistent with what I've said.  The fruit would have
  stayed warm, and the return air wouldn't have shown it.
Q On your warm-start case, what was the average pulp temperature of the load
  at 3:52 a.m., when the unit stopped?
A About 38.9 degrees.
Q And on the cold-start case?
A About 33.9.
Q Mr. Abernathy testified that the door switch recorded no openings between the
  end of loading and the delivery.  Do you agree?
A Yes.  The event log shows none.
Q So apart from the fruit, the only sources of heat in the trailer during the
  trip were the walls, the seals and the unit itself?
A And the floor.  Yes.
Q Mr. Verrault, let's go back to the unit download, Exhibit 4.
""")
    exhibit(t, 4, previously=True)
    t.script("""
@ MR. GREER
Q At 5:00 p.m. on the 28th the discharge air was 34.0 and the return air 38.6?
A Yes.
Q A difference of 4.6 degrees?
A Yes.
Q And that same difference, 4.6 degrees, holds through the whole evening,
  until the shutdown?
A That's what the printout shows.
Q What does the difference between return air and discharge air tell an
  engineer?
A It's a rough measure of the heat the air is picking up between leaving the
  unit and coming back.  With a fixed airflow, the more heat the load gives
  off, the larger the difference.
Q Was there any change in that difference between 5:00 p.m., with the doors
  open and the trailer two-thirds loaded, and 3:00 a.m.?
A Not in the printout.  The printout rounds, and the controller's own numbers
  may vary a little.
Q If the load had been giving off the heat of 37,000 pounds of fruit at 44
  degrees being pulled down, wouldn't you expect the difference to be larger
  at the start and shrink over the evening?
A Not necessarily, with the bypass.  Much of the air doesn't see the fruit at
  all.  That's the point of my first opinion.
Q With your bypass of 0.45, fifty-five percent of the air passes through the
  pallets?
A Yes.
Q And that air would carry heat from warm fruit?
A Yes.
Q And yet the difference doesn't change?
A In a printout that rounds to a tenth, with an hourly sample, it doesn't
  show.  I'd want the fifteen-minute data before I said more.
Q You had the fifteen-minute data, didn't you?  Mr. Abernathy testified that
  the unit records temperatures every fifteen minutes.
A I had the full event log.  I worked from the hourly printout for the tables.
Q Did you look at the fifteen-minute data for the difference between return
  and discharge air?
A Not for that purpose.
Q Mr. Verrault, you used the respiration figures in Dr. Brandvold's Table C-1.
  You'd agree that fruit at 41 degrees gives off roughly twice the
  respiration heat it gives off at 32?
A Using her table, about that.
Q And that heat is given off inside the pallets, where you say the air doesn't
  reach well?
A Yes.
Q Wouldn't that make warm fruit in a tight pallet even slower to cool than
  your model assumes?
A The model includes respiration heat.  I used her values.
Q Mr. Verrault, what is the set point on this load?
A 33 degrees.
Q And the discharge air from 5:00 p.m. on was at 34.0, dropping to 29.2 by
  3:00 a.m.?
A Yes.  The unit was pulling down.
Q If the load had been warm, would you expect the controller to hold the
  discharge air at its lowest level for longer?
A The controller brings the discharge down as the return air approaches set
  point.  It's a control question, not a load question.
Q You don't offer any opinion that the unit was undersized for the load?
A No.  It was properly sized.
Q Or that the air chute was damaged?
A No.  When I saw it, it was intact, and there's no record of a repair.
Q Or that Tillbrook loaded the trailer improperly?
A Only that the pallets were loaded tight, which is common, and which increases
  bypass.  I don't say that was improper.
Q In your experience, is it common practice to load apples and pears tight in
  a top-air trailer?
A Yes.  Most shippers do.  Some use spacers along the walls.
Q Does Harlan tell its shippers how to load pallets?
A I don't know.
Q Mr. Verrault, you testified that three-quarters of your litigation work is
  for carriers.  In how many of the cases you've testified in has your
  opinion been that the shipper loaded the fruit warm?
:MS. MARCHBANKS: Objection.  Form.  Relevance.
:THE WITNESS: I don't keep that count.  In a good many of the carrier cases the
  question is whether the fruit was warm at loading.  Sometimes I've concluded
  it was and sometimes not.
@ MR. GREER
Q Can you name a case in which you were retained by a carrier and concluded
  that the fruit was loaded at proper temperature?
A Yes.  Two that I can think of.  I'd rather not name the parties without
  checking whether they're confidential.  One settled after my report.
Q In this case, Ms. Marchbanks didn't give you any information about the
  temperature of the fruit at loading other than what's in the record?
A No.  Everything I had is in Appendix A.
Q You didn't talk to Mr. Pruitt?
A No.
Q Or to Mr. Castellane?
A No.
Q Mr. Verrault, let me summarize what I understand from your testimony today,
  and you tell me if I have it wrong.  The unit was properly sized and worked
  properly.  It shut down because it ran out of fuel, which was preventable.
  It had about a third of a tank when it left Ridgeford, not three-quarters as
  Harlan's handbook requires.  Had it not run out of fuel, on your own model,
  the fruit would have arrived below 38 degrees whether it was loaded cold or
  warm.  Is that fair?
:MS. MARCHBANKS: Objection.  Compound.  Form.
:THE WITNESS: Each of those things is true, as far as it goes.  My opinion
  is that the fruit was warm at loading and that the shutdown on its own
  wouldn't have brought cold fruit to the temperatures found at delivery.
@ MR. GREER
Q On your cold-start case, the one in Table 6, how many pallets were above 40
  degrees at delivery?
""")
    cold = [round(p["deliver"] - 7.9 - ((p["n"] * 3) % 5) * 0.3, 1) for p in PALLETS]
    over = [c for c in cold if c > 40.0]
    assert len(over) == 12, "the testimony below counts twelve pallets"
    t.a("Twelve of the twenty-two, between %.1f and %.1f." % (min(over), max(over)))
    t.script("""
Q So on your own cold-start case, the shutdown alone would have put more than
  half the load above 40 degrees?
A On the model, yes.  In the low forties.  Not the 46 to 52 that Mr. Feeney
  measured.
Q Mr. Feeney testified that over 40 degrees it was his call whether to accept
  the load?
A So I read.
Q And the cold-start case in Table 6 starts the pull-down at 5:00 p.m., with
  the doors closed, which we've discussed?
A Yes.
:MR. GREER: I'll pass the witness for now, subject to the production of the
  working file.
""")
    t.mark("x2")
    t.script("""
=EXAMINATION
@ MS. MARCHBANKS
Q Mr. Verrault, just a few questions.  Mr. Greer asked you about calibrating the
  bypass fraction to the recorded return air.  Is that an accepted practice?
A Yes.  Any model of a real trip has parameters you can't measure after the
  fact.  You choose them from the published range and check them against what
  was recorded.
Q Did Dr. Brandvold's model have any parameters of that kind?
A Yes.  Her Appendix D uses a heat transfer coefficient for the pallets that
  she adjusted until her delivery temperatures matched Mr. Feeney's.  It's the
  same kind of calibration.  She calibrated to the end of the trip and I
  calibrated to the beginning.
Q Mr. Greer asked you about a run with no shutdown.  Does that run tell you
  anything about whether the fruit was warm at loading?
A No.  It tells you what would have happened if the unit had kept running.
Q Does it tell you anything about the condition of warm fruit that arrived at
  36 or 37 degrees after two days?
A No.  Fruit that spent its first day in the forties would have ripened
  further than fruit held at 33.  I don't offer an opinion on condition.
Q Mr. Greer asked you about the return air sensor while the unit was off.
  Did the rise in the return air during the shutdown play any part in your
  warm-start and cold-start comparison for the evening of the 28th?
A No.  Table 4 covers only the hours before the shutdown, when the unit was
  running.
Q And your opinion that the return air on the evening of the 28th is
  consistent with Mr. Pruitt's readings, does it depend on the shutdown data?
A No.
Q Mr. Greer asked you about the sun on the unit housing.  When was sunrise at
  Millbrook that morning?
A 6:51 a.m.
Q And what did the return air do between 4:00 and 7:00, before the sun was up?
A It rose from 34.3 to 46.2, almost twelve degrees, while the outside air was
  between 48 and 51.
Q Can the sun explain that rise?
A No.  Not before sunrise.
Q Can the heat of the unit's engine explain it?
A Not for three hours.  A small diesel engine that has stopped gives up most
  of its heat within the first hour.
Q Mr. Greer asked you about the time the doors were closed.  If you ran the
  cold-start case starting at 6:15, would you expect it to match the record?
:MR. GREER: Objection.  Calls for speculation.  He testified he hasn't run it.
:THE WITNESS: I'd expect the gap to narrow in the first two or three hours.  I
  would not expect it to close between 9:00 p.m. and midnight, because the
  cold curve flattens out near set point, and the record doesn't flatten until
  about midnight.  But I'd want to run it before I said so under oath.
:MS. MARCHBANKS: Nothing further.
""")
    t.mark("x3")
    t.script("""
=FURTHER EXAMINATION
@ MR. GREER
Q Mr. Verrault, Dr. Brandvold calibrated her model to the temperatures measured
  at delivery, which nobody disputes?
A Yes.
Q And you calibrated yours to the return air on the evening of the 28th,
  assuming the fruit was at the temperatures Mr. Pruitt reported, which is the
  very question in dispute?
A I calibrated it to the return air record, which is not in dispute.
Q With the warm-start assumption?
A With the warm-start assumption for that case.
Q And you would expect the cold-start case, starting at 6:15, to narrow the gap
  to the record, but you haven't run it?
A That's right.
Q Ms. Marchbanks asked you about the rise in the return air before sunrise.  The
  evaporator section, where the sensor sits, is a small space at the front of
  the trailer?
A It's about two feet deep, across the front wall.
Q With the fans off, how much air moves between the evaporator section and the
  cargo space?
A Very little.  Natural convection through the grille.
Q So with the fans off, the sensor is reading mostly the air in that small
  space?
A Mostly, yes.
Q And that space is on the other side of the front wall from the unit's engine
  and condenser?
A Yes.
Q Did you measure how fast that space warms with the unit off on a cool night?
A No.
Q Then you can't tell the jury how much of the rise from 4:00 to 7:00 came from
  the fruit and how much from the unit compartment itself?
A Not precisely.  I can tell them what I think is most likely.
:MR. GREER: Nothing further.
:MS. MARCHBANKS: Nothing further.  He'll read and sign.
(The deposition was concluded at 2:58 p.m.)
""")
    closing(t, "Anselm Dexter Verrault", "December 6, 2022")
    return t


def fuel_burn_walkthrough(t):
    for i, (span, what, hours, rate) in enumerate(FUEL_BURN):
        t.q("The first period?" if i == 0 else ["The next period?", "And then?"][i % 2])
        t.a("%s, %s.  %g hours at %.2f gallons an hour, %.1f gallons."
            % (span[0].upper() + span[1:], what, hours, rate, round(hours * rate, 1)))
    burned = sum(round(h * r, 1) for _, _, h, r in FUEL_BURN)
    left = FUEL_FILL_CAPACITY - 38.2
    t.q("And the total burned?")
    t.a("%.1f gallons." % burned)
    t.q("How do you get from the fuel burned to what was in the tank at the yard?")
    t.a("The tank takes about %d gallons when it's filled to the automatic shutoff.  "
        "Mr. Pruitt put in 38.2, so about %.1f gallons were left in it when it stopped, below "
        "the pickup.  Add the %.1f gallons burned, and the tank held about %d gallons when the "
        "trailer left the yard.  About a third of a tank."
        % (FUEL_FILL_CAPACITY, left, burned, round(left + burned)))


def shutdown_walkthrough(t):
    for i, (cold, warm) in enumerate(zip(SHUTDOWN_COLD, SHUTDOWN_WARM)):
        when = REEFER[11 + i][0]
        if i == 0:
            t.q("At %s, the first hour after the shutdown?" % when)
            t.a("The cold-start case has the top tier at %.1f and the warm-start case at %.1f."
                % (cold, warm))
            continue
        t.q(["%s?", "And %s?"][i % 2] % when)
        t.a("Cold %.1f, warm %.1f." % (cold, warm) if i % 2 else "%.1f and %.1f." % (cold, warm))


def capacity_walkthrough(t):
    for i, (box, ambient, btu) in enumerate(PL7500):
        if i == 0 or PL7500[i - 1][0] != box:
            t.q("For a box temperature of %d degrees, starting with %d degrees ambient?" % (box, ambient)
                if i == 0 else "And with the box at %d, at %d ambient?" % (box, ambient))
        else:
            t.q(["At %d ambient?", "And %d?", "%d degrees ambient?"][i % 3] % ambient)
        t.a("%s BTU per hour." % number(btu) if i % 2 == 0 else "%s." % number(btu))
        if (box, ambient) == (35, 100):
            t.q("Is 100 degrees ambient the standard rating condition?")
            t.a("It's the industry's standard rating point for fresh loads, yes.  It's the figure "
                "in the brochure.")
        if (box, ambient) == (50, 60):
            t.q("Why is the capacity higher with the box at 50?")
            t.a("The warmer the air coming back to the evaporator, the more heat the "
                "refrigerant can pick up.  A unit pulling down a warm box works at a higher "
                "capacity than one holding a cold box.")
        if (box, ambient) == (0, 85):
            t.q("The frozen figures don't matter for this load?")
            t.a("No.  I included them so the table would be complete.")


def weather_walkthrough(t):
    for i, (clock, day, place, temp, sky) in enumerate(WEATHER):
        if i == 0:
            t.q("What is the first observation?")
            t.a("Kessler Falls, 5:00 p.m. on the 28th, %d degrees, %s." % (temp, sky))
            continue
        if place != WEATHER[i - 1][2]:
            t.q("At %s the table changes stations?" % clock)
            t.a("Yes.  From 10:00 p.m. on, Millbrook.  The truck was closer to Millbrook by then.  "
                "%d degrees, %s." % (temp, sky))
            continue
        t.q(["%s?", "And %s?", "What about %s?", "%s on the %sth?"][i % 4] % ((clock, day[2:]) if i % 4 == 3
                                                                            else (clock,)))
        t.a("%d, %s." % (temp, sky) if i % 2 else "%d degrees." % temp)
        if clock == "3:00 a.m.":
            t.q("That's the hour before the shutdown?")
            t.a("Yes.  The unit stopped at 3:52.")
        if clock == "7:00 a.m.":
            t.q("When was sunrise?")
            t.a("At Millbrook, 6:51 a.m., according to the same archive.")


def pulldown_walkthrough(t):
    for i, (cold, warm) in enumerate(zip(PULLDOWN_COLD, PULLDOWN_WARM)):
        when, ret, _, _ = REEFER[i]
        if i == 0:
            t.q("The first hour, %s?" % when)
            t.a("Recorded %.1f.  Both cases start there, at %.1f." % (ret, cold))
            continue
        t.q(["%s?", "And %s?", "Then %s?"][i % 3] % when)
        if i % 2:
            t.a("Recorded %.1f, cold start %.1f, warm start %.1f." % (ret, cold, warm))
        else:
            t.a("%.1f recorded.  Cold %.1f.  Warm %.1f." % (ret, cold, warm))
        if i == 2:
            t.q("So at 7:00 p.m. the cold-start case is already more than two degrees below "
                "the record?")
            t.a("Yes.  Cold fruit doesn't hold the return air up.  That's the point of the table.")
        if i == 7:
            t.q("By midnight the three columns are within about half a degree?")
            t.a("Yes.  By then the unit has the air down near set point in every case.")


def delivery_model_walkthrough(t):
    # Table 6: measured at delivery, and the model's prediction for fruit
    # loaded cold and fruit loaded warm.
    for i, p in enumerate(PALLETS):
        warm = round(p["deliver"] + ((p["n"] * 5) % 7 - 3) * 0.3, 1)
        cold = round(p["deliver"] - 7.9 - ((p["n"] * 3) % 5) * 0.3, 1)
        if i == 0:
            t.q("Pallet 1?")
            t.a("Measured %.1f.  The cold-start case predicts %.1f and the warm-start case %.1f."
                % (p["deliver"], cold, warm))
            continue
        t.q(["Pallet %d?", "And pallet %d?", "Pallet %d, please?", "Next, pallet %d?"][i % 4] % p["n"])
        if i % 3 == 0:
            t.a("%.1f measured, %.1f cold, %.1f warm." % (p["deliver"], cold, warm))
        else:
            t.a("Measured %.1f, cold %.1f, warm %.1f." % (p["deliver"], cold, warm))
        if i == 14:
            t.q("Pallet 15 is the first of the pears?")
            t.a("Yes.  Pallets 15 through 22 are the Bosc, at the rear of the load.")


# --------------------------------------------------------------------------
# Status conference before trial (page image, no form feeds).

def status_conference(marks):
    t = Transcript("Hearing - Status Conference 2023-01-27", "page-image-no-ff")
    caption(t, "VERBATIM REPORT OF PROCEEDINGS", "Status Conference",
            "Friday, January 27, 2023, 9:00 a.m.",
            ["Before the Honorable Theodora Ames-Kincaid", "Brenner County Courthouse, Kessler Falls"])
    appearances(t)
    t.center("P R O C E E D I N G S")
    t.line()
    t.script("""
:THE CLERK: All rise.  Department 3 of the Brenner County Superior Court is
  now in session, the Honorable Theodora Ames-Kincaid presiding.
:THE COURT: Please be seated.  Good morning.  We're here in Tillbrook Orchards
  versus Harlan Freight Lines, cause number 22-2-00417-19, for a status
  conference.  Counsel, your appearances, please.
:MR. GREER: Good morning, Your Honor.  Nathaniel Greer for the plaintiff,
  Tillbrook Orchards.
:MS. MARCHBANKS: Good morning, Your Honor.  Celia Marchbanks and Peter Lusk for
  the defendant, Harlan Freight Lines.
:THE COURT: Thank you.  Trial is set for Monday, March 20th.  I have the joint
  status report the parties filed on Tuesday, and I want to go through it with
  you so that we all arrive on the 20th knowing what we're doing.  I'll start
  with discovery.  As I read the report, discovery is closed, with two items
  the parties don't agree on.  Is that right, Mr. Greer?
:MR. GREER: That's right, Your Honor.  Discovery closed on January 13th for
  the limited purposes the Court allowed, and before that in December.  The
  mailbox logs the Court addressed in October were produced on November 2nd,
  with a declaration from the vendor, and we took the deposition of Harlan's
  night dispatcher, Mr. Fenwick, on November 17th.  We took Ms.
  Benedetti-Shaw's deposition on November 3rd, and the parties have deposed each
  other's experts.  The two items are, first, the thermometer Harlan's driver
  used at the loading dock, which has never been produced, and second, a
  supplemental report from Harlan's expert, Mr. Verrault, served on January
  9th.
:THE COURT: Let's take the thermometer first.  Ms. Marchbanks?
:MS. MARCHBANKS: Your Honor, the thermometer is Mr. Pruitt's personal property.
  He testified in June that he thought it was in his other truck.  After the
  Fenwick deposition we asked Mr. Pruitt to look again, and Harlan searched
  both tractors he has driven since September of 2021 and his locker at the
  Ridgeford yard.  It wasn't found.  Mr. Pruitt's declaration describing the
  search was filed on Monday.  We have produced everything we have, which is
  a photograph of a kit of the same kind from the seller's catalog.
:THE COURT: Mr. Greer, what relief are you asking for?
:MR. GREER: Not today, Your Honor.  We'll ask the Court, in a motion in
  limine, to instruct the jury that it may infer that the thermometer would
  have been unfavorable to Harlan.  Harlan's defense rests on three readings
  taken with that instrument.  Harlan had our claim letter in October of 2021,
  which put the temperature at loading squarely in issue, and Harlan's own
  declination letter in December of 2021 relied on the driver's readings.  A
  carrier that relies on its driver's thermometer to deny a claim has to keep
  the thermometer.
:MS. MARCHBANKS: Your Honor, we'll oppose that.  The thermometer was never in
  Harlan's possession.  It belonged to the driver and stayed in his truck.
  There's no evidence that anyone destroyed it, much less that anyone did so
  in bad faith.
:THE COURT: I'm not going to decide it this morning.  Bring it as a motion in
  limine and brief it properly.  I'll say only that I'll want to know when
  Harlan first asked Mr. Pruitt to keep the thermometer, if it ever did, and
  what he did with the truck it was in.  Ms. Marchbanks, Harlan's opposition
  should address those things.
:MS. MARCHBANKS: We'll address them, Your Honor.
:THE COURT: The supplemental report.  Mr. Greer.
:MR. GREER: Your Honor, Mr. Verrault's original report was served on
  September 30th, as the schedule required.  At his deposition on December
  6th I asked him about the time the trailer doors were closed.  His model
  assumed the doors were closed at 5:00 p.m.  The evidence is that they were
  closed and sealed at about 6:15.  He conceded that moving the start would
  narrow the gap between his cold-start case and the record, and that he
  hadn't run it.  On January 9th Harlan served a supplemental report in which
  he has now run it, and in which he has also changed his bypass fraction,
  the parameter he fitted to the record, from 0.45 to 0.40.  That's not a
  supplement.  It's a new analysis, served after the close of expert
  discovery, two months before trial.  We ask that it be struck.
:THE COURT: Ms. Marchbanks, why did the bypass fraction change?
:MS. MARCHBANKS: Your Honor, because once the start time was corrected, the
  fit had to be redone, and 0.40 is the value that fits best with the later
  start.  It's within the same published range.  Mr. Verrault explains that
  at pages 2 and 3 of the supplement.  And the supplement exists because
  Mr. Greer asked the question.  He told the witness that was a case he should
  run.  The witness ran it.  The rule requires a party to supplement an
  expert's opinion when it learns that the opinion is incomplete.  We served
  it within a month, four days before the limited discovery cutoff.
:THE COURT: What does it show?
:MS. MARCHBANKS: That with the doors closed at 6:15, the cold-start curve
  comes closer to the record in the first hours, as he said it would, but still
  falls below the record between about 8:00 and 11:00 p.m., by 0.8 to 1.2
  degrees.  His opinion is unchanged.
:MR. GREER: Which is to say, Your Honor, that when the assumption we showed to
  be wrong was corrected, the gap he relied on shrank from more than two
  degrees to about one, and he changed the fitted parameter at the same time.
  If the supplement comes in, we need to examine him on it, and Dr. Brandvold
  needs an opportunity to respond.
:THE COURT: All right.  Here's what I'm going to do.  The motion to strike is
  denied.  The supplement responds directly to questions plaintiff's counsel
  asked at the deposition, and I'm not going to penalize a party for
  answering them.  But the change in the bypass fraction goes beyond running
  the case counsel asked about, and the plaintiff is entitled to test it.  So:
  the plaintiff may depose Mr. Verrault a second time, limited to the
  supplement, for no more than two hours.  Harlan will pay the reporter and
  Mr. Verrault's fee for that deposition.  Dr. Brandvold may serve a rebuttal
  report, limited to the supplement, by February 10th.  There will be no
  further expert reports from either side without leave of court.
:MR. GREER: Thank you, Your Honor.
:MS. MARCHBANKS: Your Honor, may the second deposition be taken remotely?  Mr.
  Verrault is in Corvell.
:THE COURT: Mr. Greer?
:MR. GREER: No objection, so long as the exhibits are exchanged the day before.
:THE COURT: Then it may be taken remotely, with the exhibits exchanged the day
  before.  Let's talk about settlement.  The report says the parties mediated.
:MR. GREER: Yes, Your Honor.  On January 11th, with Judge Winifred Castlebury,
  retired.  We spent the day.  We didn't resolve it.
:MS. MARCHBANKS: That's right.  The parties made progress, and Judge Castlebury
  has offered to continue by telephone.  We've agreed to talk again after the
  Court rules on the motions in limine.
:THE COURT: Good.  I'd encourage you to do that.  Now, the trial.  Mr. Greer,
  the plaintiff demanded a jury?
:MR. GREER: Yes, Your Honor.  Twelve jurors, and the fee has been paid.
:THE COURT: How long will the trial take?
:MR. GREER: We estimate five days, Your Honor.  Perhaps six.
:MS. MARCHBANKS: We agree with five to six.
:THE COURT: I sit on trials Monday through Thursday, 9:00 to 4:30, with the
  morning and afternoon breaks and an hour for lunch.  Fridays I keep for my
  other calendars.  So plan on the trial going into the second week.  Who are
  the plaintiff's witnesses?
:MR. GREER: Live, Your Honor, Ms. Tillbrook, Mr. Castellane, Dr. Brandvold, and
  Lyle Ostrander, Tillbrook's outside accountant, on damages.  We'll call Mr.
  Pruitt and Ms. Solis-Whitaker as adverse witnesses.  Mr. Feeney and Ms.
  Benedetti-Shaw are in California, beyond the reach of a subpoena, and we
  expect to read their depositions.  We may read part of Mr. Fenwick's
  deposition as well, or call him.
:THE COURT: Ms. Marchbanks?
:MS. MARCHBANKS: Mr. Pruitt, Ms. Solis-Whitaker, Mr. Abernathy and Mr.
  Verrault, Your Honor.  Possibly Harold Dunmore, Harlan's vice president of
  operations.  We'd ask that Mr. Pruitt and Ms. Solis-Whitaker be called only
  once, with both sides examining them at the same time, so they aren't
  brought back in the defense case.
:MR. GREER: That's acceptable, Your Honor, as long as Harlan's direct of
  those witnesses is taken during their appearance and the scope is not
  limited to my examination.
:THE COURT: So ordered.  Each of them will be called once, and examined fully
  by both sides.  Deposition designations.  I want them on this schedule:
  designations by February 24th, counter-designations and objections by March
  3rd, and I'll rule on the objections at the pretrial conference.  Mark the
  designations on a copy of the transcript, by page and line, in a different
  color for each side.
:MS. MARCHBANKS: Your Honor, the Feeney and Benedetti-Shaw depositions weren't
  videotaped.  We'd propose that a paralegal read the witness's answers from
  the stand, with counsel reading the questions.
:THE COURT: That's how I'd prefer it done.  Motions in limine.  They're due
  February 24th, responses March 3rd, and I'll hear them at the pretrial
  conference, which I'll set for Friday, March 10th, at 1:30.  Ms. Marchbanks,
  I said in October that Harlan could renew its argument about the tariff
  limitation at trial or in a motion in limine.  Which will it be?
:MS. MARCHBANKS: A motion in limine, Your Honor.  We've now taken discovery on
  how the tariff was made available, and we think the record is fuller than it
  was in October.  We'd like a ruling before the jury is picked, because it
  affects how both sides present damages.
:THE COURT: I agree that's the better course.  Anything else in limine that I
  should know about now?
:MR. GREER: The thermometer, Your Honor, as we've discussed.  And a motion to
  exclude any opinion from Mr. Verrault about the condition of the fruit, as
  opposed to its temperature.  He testified he doesn't offer one, so I expect
  that to be agreed.
:MS. MARCHBANKS: It will be agreed, Your Honor.  On Harlan's side, a motion to
  exclude evidence of the changes Harlan made to its after-hours procedures
  after this load, as subsequent remedial measures.  Both Ms. Solis-Whitaker
  and Mr. Fenwick were asked about them.
:MR. GREER: We'll oppose that in part, Your Honor.  We don't intend to offer
  the changes to prove negligence, which is no longer a claim in any event.
  But if Harlan argues at trial that checking the mailbox every half hour was
  impractical for one night dispatcher, the fact that Harlan now does exactly
  that goes to feasibility.
:THE COURT: I'll hear it on the 10th.  Exhibits.  I'd like one numbered set.
  The deposition exhibits run from 1 to 30, I believe?
:MR. GREER: Yes, Your Honor.
:THE COURT: Then keep those numbers.  The plaintiff's additional exhibits will
  be numbered from 101, and the defendant's from 201.  The joint exhibit list,
  with the objections to each exhibit stated on it, is due March 6th, and the
  exhibits themselves, in binders and on a drive, the same day.  Any exhibit
  not on the list will not come in, except for impeachment.
:MS. MARCHBANKS: Understood, Your Honor.
:THE COURT: Jury instructions and a proposed verdict form by March 10th.  The
  negligence claim is out of the case, so I expect the instructions to be
  limited to the contract claim and damages.  If you agree on the pattern
  instructions, tell me which; I only want to see argument on the ones you
  don't agree on.  Mr. Greer, you'll want a special verdict form that
  separates the value of the load from the lost profits?
:MR. GREER: Yes, Your Honor.  And the salvage credit.
:THE COURT: Work it out with Ms. Marchbanks if you can, and give me competing
  forms if you can't.  Ms. Marchbanks, anything else?
:MS. MARCHBANKS: One thing, Your Honor.  Harlan would like Ms. Solis-Whitaker
  to sit at counsel table as its representative during the trial, although
  she's also a witness.
:MR. GREER: No objection, Your Honor, so long as Ms. Tillbrook may do the same
  for the plaintiff.
:THE COURT: That's the rule in any event.  Each party may have one
  representative at counsel table.  All other witnesses will be excluded
  until they testify, except the experts, who may hear each other's
  testimony.  Is there any objection to that?
:MR. GREER: None, Your Honor.
:MS. MARCHBANKS: None.
:THE COURT: The courtroom has a screen for exhibits and a document camera.  If
  you're going to use your own equipment, test it with my clerk on Friday,
  March 17th.  Anything else from the plaintiff?
:MR. GREER: Only a question about the second Verrault deposition, Your Honor.
  We'd like to take it before Dr. Brandvold's rebuttal is due, so that she has
  the transcript.  We'd propose the week of January 30th.
:MS. MARCHBANKS: We'll find a date that week, Your Honor.  Mr. Verrault is
  available on Thursday, I believe.
:THE COURT: Good.  Then that's the schedule.  I'll issue a pretrial order
  today that sets out everything we've covered:  the second Verrault
  deposition, limited to the supplement and to two hours, at Harlan's expense;
  the Brandvold rebuttal by February 10th; deposition designations by
  February 24th and counter-designations and objections by March 3rd; motions
  in limine by February 24th and responses by March 3rd; the joint exhibit
  list and the exhibits by March 6th; instructions and verdict forms by March
  10th; the pretrial conference on March 10th at 1:30; and trial on March
  20th at 9:00.  Is there anything I've missed?
:MR. GREER: Nothing from the plaintiff, Your Honor.
:MS. MARCHBANKS: Nothing from Harlan.  Thank you, Your Honor.
:THE COURT: Thank you, counsel.  We're in recess.
:THE CLERK: All rise.
(Proceedings concluded at 10:06 a.m.)
""")
    t.new_page()
    reporter_certificate(t, "status conference", "January 27, 2023", signature_reserved=False)
    return t


# --------------------------------------------------------------------------

TRANSCRIPTS = [depo_tillbrook, depo_castellane, depo_pruitt, depo_solis, depo_feeney, depo_brandvold,
               depo_abernathy, depo_benedetti, hearing, depo_fenwick, depo_verrault, status_conference]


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
