#!/usr/bin/env python3
"""check-page-html PAGE...: every page must be a well-formed HTML document in UTF-8.

Each page is read as a browser reads it (html5lib, the HTML parsing algorithm of the standard) and
fails when the parser reports any parse error, when its bytes are not UTF-8, when it does not declare
UTF-8 itself (a page saved, mailed or uploaded without the server's header must still read right),
or when its title is blank. Exit status: 0 every page passed, 1 a page failed, 77 html5lib is not
installed (the test is skipped).
"""
import sys

try:
    import html5lib
except ImportError:
    print("check-page-html: html5lib is not installed (Debian: python3-html5lib)", file=sys.stderr)
    sys.exit(77)


def page_faults(path):
    with open(path, "rb") as f:
        data = f.read()
    faults = []
    try:
        data.decode("utf-8", errors="strict")
    except UnicodeDecodeError as e:
        faults.append("not UTF-8 at byte %d: %r" % (e.start, data[max(0, e.start - 20):e.end + 20]))
    parser = html5lib.HTMLParser(tree=html5lib.getTreeBuilder("etree"), namespaceHTMLElements=False)
    document = parser.parse(data)
    for (line, column), code, params in parser.errors:
        faults.append("line %d, column %d: %s %s" % (line, column, code, params or ""))
    encoding = parser.tokenizer.stream.charEncoding
    if encoding is None or encoding[0].name != "utf-8":
        faults.append("the page is not read as UTF-8 (%s)" % (encoding,))
    declared = [m for m in document.iter("meta")
                if (m.get("charset") or "").strip().lower() == "utf-8"
                or "charset=utf-8" in (m.get("content") or "").replace(" ", "").lower()]
    if not declared:
        faults.append("the page does not declare charset utf-8")
    titles = list(document.iter("title"))
    if not titles or not "".join(titles[0].itertext()).strip():
        faults.append("the page has no title")
    return faults


def main(paths):
    if not paths:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    failed = False
    for path in paths:
        for fault in page_faults(path):
            print("%s: %s" % (path, fault))
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
