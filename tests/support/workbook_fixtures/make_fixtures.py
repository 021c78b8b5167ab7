#!/usr/bin/env python3
"""Writes the workbook reader's test fixtures and fuzz seeds.

The Excel fixtures are laid out the way Excel writes a package (part names,
order, relationships, content types, properties); no spreadsheet program is
needed. libreoffice_sheets.xlsx is converted from libreoffice_sheets.fods by
LibreOffice when `soffice` is installed, and otherwise left as committed.

Run from anywhere: python3 tests/support/workbook_fixtures/make_fixtures.py
"""
import os
import shutil
import struct
import subprocess
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "..", "..", "brindlemax", "tables", "workbook", "fuzz_corpus", "workbook")

DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
NS_MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
NS_REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
NS_PKG_REL = "http://schemas.openxmlformats.org/package/2006/relationships"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
CT = "application/vnd.openxmlformats-officedocument."


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace('"', "&quot;")


def content_types(sheet_count, shared_strings):
    parts = [
        '<Override PartName="/xl/workbook.xml" ContentType="' + CT + 'spreadsheetml.sheet.main+xml"/>'
    ]
    for n in range(1, sheet_count + 1):
        parts.append('<Override PartName="/xl/worksheets/sheet%d.xml" ContentType="%sspreadsheetml.worksheet+xml"/>'
                     % (n, CT))
    parts.append('<Override PartName="/xl/theme/theme1.xml" ContentType="' + CT + 'theme+xml"/>')
    parts.append('<Override PartName="/xl/styles.xml" ContentType="' + CT + 'spreadsheetml.styles+xml"/>')
    if shared_strings:
        parts.append('<Override PartName="/xl/sharedStrings.xml" ContentType="' + CT
                     + 'spreadsheetml.sharedStrings+xml"/>')
    parts.append('<Override PartName="/docProps/core.xml" '
                 'ContentType="application/vnd.openxmlformats-package.core-properties+xml"/>')
    parts.append('<Override PartName="/docProps/app.xml" ContentType="' + CT + 'extended-properties+xml"/>')
    return (DECL + '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
            '<Default Extension="xml" ContentType="application/xml"/>' + "".join(parts) + "</Types>")


def root_rels():
    return (DECL + '<Relationships xmlns="' + NS_PKG_REL + '">'
            '<Relationship Id="rId3" Type="' + REL + 'extended-properties" Target="docProps/app.xml"/>'
            '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/'
            'core-properties" Target="docProps/core.xml"/>'
            '<Relationship Id="rId1" Type="' + REL + 'officeDocument" Target="xl/workbook.xml"/>'
            "</Relationships>")


def app_xml(application, sheet_names):
    titles = "".join("<vt:lpstr>%s</vt:lpstr>" % esc(n) for n in sheet_names)
    return (DECL + '<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties" '
            'xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes">'
            "<Application>%s</Application><DocSecurity>0</DocSecurity><ScaleCrop>false</ScaleCrop>"
            '<HeadingPairs><vt:vector size="2" baseType="variant"><vt:variant><vt:lpstr>Worksheets</vt:lpstr>'
            "</vt:variant><vt:variant><vt:i4>%d</vt:i4></vt:variant></vt:vector></HeadingPairs>"
            '<TitlesOfParts><vt:vector size="%d" baseType="lpstr">%s</vt:vector></TitlesOfParts>'
            "<Company></Company><LinksUpToDate>false</LinksUpToDate><SharedDoc>false</SharedDoc>"
            "<HyperlinksChanged>false</HyperlinksChanged><AppVersion>16.0300</AppVersion></Properties>"
            % (esc(application), len(sheet_names), len(sheet_names), titles))


def core_xml():
    return (DECL + '<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/'
            'core-properties" xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/" '
            'xmlns:dcmitype="http://purl.org/dc/dcmitype/" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">'
            "<dc:creator>Finance</dc:creator><cp:lastModifiedBy>Finance</cp:lastModifiedBy>"
            '<dcterms:created xsi:type="dcterms:W3CDTF">2024-01-08T02:11:40Z</dcterms:created>'
            '<dcterms:modified xsi:type="dcterms:W3CDTF">2024-03-15T09:27:03Z</dcterms:modified>'
            "</cp:coreProperties>")


def workbook_xml(sheet_names):
    sheets = "".join('<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (esc(n), i, i)
                     for i, n in enumerate(sheet_names, 1))
    return (DECL + '<workbook xmlns="' + NS_MAIN + '" xmlns:r="' + NS_REL + '" '
            'xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" mc:Ignorable="x15 xr xr6 xr10 '
            'xr2" xmlns:x15="http://schemas.microsoft.com/office/spreadsheetml/2010/11/main">'
            '<fileVersion appName="xl" lastEdited="7" lowestEdited="7" rupBuild="27328"/>'
            '<workbookPr defaultThemeVersion="166925"/>'
            '<bookViews><workbookView xWindow="-120" yWindow="-120" windowWidth="29040" windowHeight="15840" '
            'activeTab="1"/></bookViews><sheets>' + sheets + '</sheets><calcPr calcId="191029"/></workbook>')


def workbook_rels(sheet_count, shared_strings):
    rels = ['<Relationship Id="rId%d" Type="%sworksheet" Target="worksheets/sheet%d.xml"/>' % (n, REL, n)
            for n in range(1, sheet_count + 1)]
    n = sheet_count
    rels.append('<Relationship Id="rId%d" Type="%stheme" Target="theme/theme1.xml"/>' % (n + 1, REL))
    rels.append('<Relationship Id="rId%d" Type="%sstyles" Target="styles.xml"/>' % (n + 2, REL))
    if shared_strings:
        rels.append('<Relationship Id="rId%d" Type="%ssharedStrings" Target="sharedStrings.xml"/>' % (n + 3, REL))
    return DECL + '<Relationships xmlns="' + NS_PKG_REL + '">' + "".join(rels) + "</Relationships>"


def worksheet_xml(rows, selected=False, dimension="A1"):
    """rows: list of lists of cells, each cell a ('s'|'n'|'inlineStr', value) or None."""
    out = []
    for r, cells in enumerate(rows, 1):
        cols = []
        for c, cell in enumerate(cells):
            if cell is None:
                continue
            ref = "%s%d" % (chr(ord("A") + c), r)
            kind, value = cell
            if kind == "n":
                cols.append('<c r="%s"><v>%s</v></c>' % (ref, value))
            elif kind == "s":
                cols.append('<c r="%s" t="s"><v>%d</v></c>' % (ref, value))
            else:
                cols.append('<c r="%s" t="inlineStr"><is><t>%s</t></is></c>' % (ref, esc(value)))
        out.append('<row r="%d" spans="1:%d" x14ac:dyDescent="0.25">%s</row>' % (r, max(1, len(cells)), "".join(cols)))
    data = "<sheetData>" + "".join(out) + "</sheetData>" if out else "<sheetData/>"
    return (DECL + '<worksheet xmlns="' + NS_MAIN + '" xmlns:r="' + NS_REL + '" '
            'xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" mc:Ignorable="x14ac xr xr2 xr3" '
            'xmlns:x14ac="http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac">'
            '<dimension ref="%s"/><sheetViews><sheetView %sworkbookViewId="0"/></sheetViews>'
            '<sheetFormatPr defaultRowHeight="15" x14ac:dyDescent="0.25"/>%s'
            '<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>'
            % (dimension, 'tabSelected="1" ' if selected else "", data))


def shared_strings_xml(strings):
    items = "".join("<si><t>%s</t></si>" % esc(s) for s in strings)
    return (DECL + '<sst xmlns="' + NS_MAIN + '" count="%d" uniqueCount="%d">%s</sst>'
            % (len(strings), len(strings), items))


def styles_xml():
    return (DECL + '<styleSheet xmlns="' + NS_MAIN + '"><fonts count="1"><font><sz val="11"/><color theme="1"/>'
            '<name val="Calibri"/><family val="2"/><scheme val="minor"/></font></fonts>'
            '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/>'
            '</fill></fills><borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>'
            '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
            '<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>'
            '<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>'
            '<dxfs count="0"/><tableStyles count="0" defaultTableStyle="TableStyleMedium2" '
            'defaultPivotStyle="PivotStyleLight16"/></styleSheet>')


def theme_xml():
    return (DECL + '<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="Office Theme">'
            '<a:themeElements><a:clrScheme name="Office"/><a:fontScheme name="Office"/>'
            '<a:fmtScheme name="Office"/></a:themeElements></a:theme>')


def write_zip(path, entries):
    """entries: list of (name, bytes-or-str); written the way Excel does: deflated, 1980 timestamps."""
    with zipfile.ZipFile(path, "w") as z:
        for name, data in entries:
            info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0
            z.writestr(info, data.encode("utf-8") if isinstance(data, str) else data)


def excel_package(application, sheets, strings):
    """sheets: list of (name, rows)."""
    names = [n for n, _ in sheets]
    entries = [
        ("[Content_Types].xml", content_types(len(sheets), bool(strings))),
        ("_rels/.rels", root_rels()),
        ("docProps/app.xml", app_xml(application, names)),
        ("docProps/core.xml", core_xml()),
        ("xl/workbook.xml", workbook_xml(names)),
        ("xl/_rels/workbook.xml.rels", workbook_rels(len(sheets), bool(strings))),
    ]
    for n, (_, rows) in enumerate(sheets, 1):
        entries.append(("xl/worksheets/sheet%d.xml" % n, worksheet_xml(rows, selected=(n == 1))))
    entries.append(("xl/theme/theme1.xml", theme_xml()))
    entries.append(("xl/styles.xml", styles_xml()))
    if strings:
        entries.append(("xl/sharedStrings.xml", shared_strings_xml(strings)))
    return entries


def budget():
    strings = ["Item", "Amount", "Rent", "Salaries", "预算", "问题", "答案"]
    summary = [[("s", 0), ("s", 1)], [("s", 2), ("n", 1200)], [("s", 3), ("n", "8450.5")]]
    plan = [[("s", 4), ("n", 2024)]] + [[("n", m), ("n", m * 1000)] for m in range(1, 13)]
    qa = [[("s", 5), ("s", 6)], [None, ("n", 42)]]
    # The third sheet was added and left empty.
    return excel_package("Microsoft Excel", [("Summary", summary), ("预算 2024", plan), ("Empty", []), ("Q&A", qa)],
                         strings)


def mac_inline():
    rows = [[("inlineStr", "Name"), ("inlineStr", "Score")], [("inlineStr", "Li"), ("n", 91)]]
    return excel_package("Microsoft Macintosh Excel", [("Sheet1", rows), ("Sheet2", [])], [])


def two_sheets():
    """What the runner's demonstration places: two sheets, shared strings, a gap."""
    strings = ["Fruit", "Price", "Apple", "Pear", "Plum", "书名", "数量", "论语", "孟子"]
    prices = [[("s", 0), ("s", 1)], [("s", 2), ("n", "3.5")], [("s", 3), ("n", 4)], [("s", 4), None]]
    books = [[("s", 5), ("s", 6)], [("s", 7), ("n", 12)], [("s", 8), ("n", 7)]]
    return excel_package("Microsoft Excel", [("Prices", prices), ("书目", books)], strings)


def patch_all(data, signature, offset, fmt, value):
    data = bytearray(data)
    at = data.find(signature)
    while at >= 0:
        struct.pack_into(fmt, data, at + offset, value)
        at = data.find(signature, at + 1)
    return bytes(data)


def zip_bytes(entries):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "z.zip")
        write_zip(path, entries)
        with open(path, "rb") as f:
            return f.read()


def seeds():
    small = excel_package("Microsoft Excel", [("A", [[("n", 1)]]), ("B", []), ("中", [[("n", 2)]])], [])
    valid = zip_bytes(small)
    deep = "<a>" * 3000 + "</a>" * 3000
    yield "excel_small.xlsx", valid
    yield "not_zip.xlsx", b"Name\tValue\nA\t1\n"
    yield "empty_archive.zip", b"PK\x05\x06" + b"\0" * 18
    yield "truncated.xlsx", valid[: len(valid) // 2]
    damaged = bytearray(valid)
    damaged[60] ^= 0x5A
    yield "damaged_entry.xlsx", bytes(damaged)
    # Declares 100 bytes per entry, inflates to more.
    lying = patch_all(valid, b"PK\x03\x04", 22, "<I", 100)
    yield "size_mismatch.xlsx", patch_all(lying, b"PK\x01\x02", 24, "<I", 100)
    yield "zip_bomb.xlsx", zip_bytes([("xl/workbook.xml", b"\0" * (6 << 20))])
    # The encryption flag set on every entry.
    encrypted = patch_all(valid, b"PK\x03\x04", 6, "<H", 1)
    yield "encrypted_entry.xlsx", patch_all(encrypted, b"PK\x01\x02", 8, "<H", 1)
    duplicated = [e for e in small] + [("xl/workbook.xml", workbook_xml(["Other"]))]
    yield "duplicate_names.xlsx", zip_bytes(duplicated)
    yield "deep_xml.xlsx", zip_bytes([("docProps/app.xml", deep), ("xl/workbook.xml", deep),
                                      ("xl/worksheets/sheet1.xml", "<worksheet>" + deep + "</worksheet>")])
    yield "malformed_xml.xlsx", zip_bytes([
        ("docProps/app.xml", "<Properties><Application>Microsoft Excel</Properties>"),
        ("xl/workbook.xml", '<workbook><sheets><sheet name="A"><sheet name="B"/></sheets>'),
        ("xl/worksheets/sheet1.xml", "<worksheet><sheetData><row r='1'"),
        ("xl/worksheets/sheet2.xml", "<worksheet><sheetData></row><row/>"),
    ])
    names = [("docProps/app.xml", app_xml("Microsoft Excel", ["x"])),
             ("xl/workbook.xml", b'<workbook><sheets><sheet name="\xff\xc0\xaf\xed\xa0\x80"/>'
                                 b'<sheet name="\xf8\x88\x80\x80\x80\xe4\xb8"/></sheets></workbook>'),
             ("xl/worksheets/sheet1.xml", worksheet_xml([[("n", 1)]])),
             ("xl/worksheets/sheet2.xml", worksheet_xml([[("n", 2)]]))]
    named = zip_bytes(names + [("xl/media/image\xe9.png", b"\x89PNG")])
    # An entry name in raw bytes that are not UTF-8 (and not flagged as UTF-8).
    named = named.replace("image\xe9".encode("utf-8"), b"image\xff\xfe")
    yield "non_utf8_names.xlsx", patch_all(patch_all(named, b"PK\x03\x04", 6, "<H", 0), b"PK\x01\x02", 8, "<H", 0)
    # Bare parts, which the fuzz entry also reads as part text.
    yield "app_part.xml", app_xml("Microsoft Excel", ["A"]).encode("utf-8")
    yield "workbook_part.xml", workbook_xml(["A", "数据", "R&D"]).encode("utf-8")
    yield "worksheet_part.xml", worksheet_xml([[("n", 1), ("s", 0)], [("inlineStr", "x")]]).encode("utf-8")


def libreoffice_fixture():
    soffice = shutil.which("soffice")
    if not soffice:
        print("soffice not found: libreoffice_sheets.xlsx left as it is")
        return
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([soffice, "-env:UserInstallation=file://" + tmp + "/profile", "--headless",
                        "--convert-to", "xlsx:Calc MS Excel 2007 XML", "--outdir", tmp,
                        os.path.join(HERE, "libreoffice_sheets.fods")], check=True, stdout=subprocess.DEVNULL)
        shutil.copyfile(os.path.join(tmp, "libreoffice_sheets.xlsx"), os.path.join(HERE, "libreoffice_sheets.xlsx"))


def main():
    write_zip(os.path.join(HERE, "excel_budget.xlsx"), budget())
    write_zip(os.path.join(HERE, "excel_mac_inline.xlsx"), mac_inline())
    write_zip(os.path.join(HERE, "excel_two_sheets.xlsx"), two_sheets())
    libreoffice_fixture()
    os.makedirs(CORPUS, exist_ok=True)
    for name, data in seeds():
        with open(os.path.join(CORPUS, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
