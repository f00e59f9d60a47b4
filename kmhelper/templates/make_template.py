#!/usr/bin/python3
"""Writes the progressive-handicap workbook template as a flat OpenDocument spreadsheet.

The build turns its output into the .xls that KMHelper copies beside a series. Sheet "Config"
tells the helper where to write and read; sheet "Main" receives one row per competitor, in order of
corrected time, and works out each boat's new rating:

  elapsed seconds  from the elapsed text (h:m:s or d:h:m:s)
  corrected        elapsed seconds x the rating for the race (a time correction factor)
  achieved         the mean corrected time of the finishers / the boat's elapsed seconds
  new rating       moves 30 % of the way towards the achieved rating when that is higher, 15 %
                   when it is lower; a boat without a time keeps its rating
  race rank        by corrected time; boats without a time after the finishers

The race rank is for the user to look at: the sheet holds one race, and the competitors' rank in
the series is the series' own, so the template names no "*newrank" place and the helper sends no
rank back. Nor does it name a "*privatenotes" place: the competitors' private notes are theirs,
and the helper writes nothing into them.

Usage: make_template.py OUTPUT.fods [NAME=VALUE ...]
Each NAME=VALUE replaces the value of that "Config" entry (or adds the entry), so that a club's
variant of the template can be written from the same source.
"""
import sys
from xml.sax.saxutils import escape

FIRST = 3    # first competitor row of "Main"
ROWS = 60    # competitor rows
LAST = FIRST + ROWS - 1

CONFIG = [
    ("title", "Keelmark progressive handicap"),
    ("version", "P1"),
    ("sheetsize", str(ROWS)),
    ("ratingconvert", "yes"),
    ("event", "B1"),
    ("raceno", "D1"),
    ("finishers", "F1"),
    ("id", "A%d" % FIRST),
    ("sailno", "B%d" % FIRST),
    ("boat", "C%d" % FIRST),
    ("racerating", "D%d" % FIRST),
    ("elapsed", "E%d" % FIRST),
    ("resultcode", "F%d" % FIRST),
    ("*newrating", "P%d" % FIRST),
]

HEADINGS = ["Id", "Sail no", "Boat", "Rating", "Elapsed", "Code", "d:h:m:s", "1st :", "2nd :",
            "3rd :", "Seconds", "Corrected", "Achieved", "", "", "New rating", "Race rank"]


def formulas(r):
    """The calculated cells of row r, columns G onwards."""
    t = "[.G%d]" % r
    g, h, i = "[.H%d]" % r, "[.I%d]" % r, "[.J%d]" % r
    secs, corr, ach = "[.K%d]" % r, "[.L%d]" % r, "[.M%d]" % r
    rating = "[.D%d]" % r
    finished = "[.L$%d:.L$%d]" % (FIRST, LAST)
    return [
        # G: the elapsed text made d:h:m:s
        'IF([.E%d]="";"";REPT("0:";3-(LEN([.E%d])-LEN(SUBSTITUTE([.E%d];":";""))))&[.E%d])' % (r, r, r, r),
        # H, I, J: where its three colons stand
        'IF(%s="";"";FIND(":";%s))' % (t, t),
        'IF(%s="";"";FIND(":";%s;%s+1))' % (t, t, g),
        'IF(%s="";"";FIND(":";%s;%s+1))' % (t, t, h),
        # K: elapsed seconds
        'IF(%s="";"";VALUE(LEFT(%s;%s-1))*86400+VALUE(MID(%s;%s+1;%s-%s-1))*3600'
        '+VALUE(MID(%s;%s+1;%s-%s-1))*60+VALUE(MID(%s;%s+1;9)))' % (t, t, g, t, g, h, g, t, h, i, h, t, i),
        # L: corrected seconds
        'IF(OR(%s="";%s="");"";%s*%s)' % (secs, rating, secs, rating),
        # M: achieved rating
        'IF(%s="";"";AVERAGE(%s)/%s)' % (corr, finished, secs),
        None, None,
        # P: new rating
        'IF([.A%d]="";"";IF(%s="";%s;IF(%s>%s;%s+0.3*(%s-%s);%s+0.15*(%s-%s))))'
        % (r, ach, rating, ach, rating, rating, ach, rating, rating, ach, rating),
        # Q: rank in the race
        'IF([.A%d]="";"";IF(%s="";COUNT(%s)+1;RANK(%s;%s;1)))' % (r, corr, finished, corr, finished),
    ]


def text_cell(text):
    if text == "":
        return "<table:table-cell/>"
    return '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % escape(text)


def formula_cell(formula):
    if formula is None:
        return "<table:table-cell/>"
    return '<table:table-cell table:formula="of:=%s"/>' % escape(formula, {'"': "&quot;"})


def row(cells):
    return "<table:table-row>" + "".join(cells) + "</table:table-row>\n"


def config(overrides):
    entries = list(CONFIG)
    for override in overrides:
        name, _, value = override.partition("=")
        names = [n for n, _ in entries]
        if name in names:
            entries[names.index(name)] = (name, value)
        else:
            entries.append((name, value))
    return entries


def main():
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n'
           '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
           'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
           'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
           'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2" '
           'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">\n'
           "<office:body><office:spreadsheet>\n"]
    out.append('<table:table table:name="Main">\n')
    out.append(row([text_cell("Event"), "<table:table-cell/>", text_cell("Race"), "<table:table-cell/>",
                    text_cell("Finishers")]))
    out.append(row([text_cell(h) for h in HEADINGS]))
    for r in range(FIRST, LAST + 1):
        out.append(row(["<table:table-cell/>"] * 6 + [formula_cell(f) for f in formulas(r)]))
    out.append("</table:table>\n")
    out.append('<table:table table:name="Config">\n')
    for name, value in config(sys.argv[2:]):
        out.append(row([text_cell(name), text_cell(value)]))
    out.append("</table:table>\n")
    out.append("</office:spreadsheet></office:body></office:document>\n")
    with open(sys.argv[1], "w", encoding="utf-8") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
