#!/usr/bin/env python3
"""Writes the ten daily income (revenue charges) templates into
reports/REPORTS_DEFAULT. They share one procedure, one parameter list and
most of their layout, so they are kept here as one description; edit this
file and run it again rather than the templates.

Every template reads Billing..sp_Zeva_RepDailyRevenueCharges with the five
values the window passes (report date, revenue code or "ALL", patient type,
ending date, W/Tax "Y"/"N") and 'G' (gross: the charges alone) or 'N' (net:
the charges less the discounts). With W/Tax "Y" the tax withheld is listed
too and, in the net layouts, taken off."""

import os
import sys

# The folder to write into: the shipped templates, or the first argument
# (the check of the shipped ones writes a fresh copy elsewhere).
ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "reports", "REPORTS_DEFAULT")
MONEY = 'format="#,##0.00;(#,##0.00)"'
TAX = 'when="?WTax = ""Y"""'

HEAD = """parameter ReportDate date
parameter Revenue text
parameter PatientType text
parameter EndDate date
parameter WTax text

table Income Billing..sp_Zeva_RepDailyRevenueCharges;1
query
EXEC {{Income}} {{?ReportDate}}, {{?Revenue}}, {{?PatientType}}, {{?EndDate}}, {{?WTax}}, '{amounts}'
end
"""

SUBTITLE = ('"" & If(?PatientType = "I", "In-Patients", If(?PatientType = "O", "Out-Patients", '
            'If(?PatientType = "D", "Dispensed, all patients", "In-Patients and Out-Patients"))) & ", " & '
            'Format(?ReportDate, "MM/dd/yyyy") & " to " & Format(?EndDate, "MM/dd/yyyy") & ", " & '
            'If(Trim(IfNull(?Revenue, "")) = "" Or Upper(Trim(?Revenue)) = "ALL", "all revenue codes", '
            '"revenue code " & Trim(?Revenue))')

# Amount columns: (name, heading, shown only with the tax)
GROSS_COLS = [("Gross", "Gross", False), ("WTax", "W/Tax", True)]
NET_COLS = [("Gross", "Gross", False), ("Discount", "Discount", False), ("WTax", "W/Tax", True), ("Net", "Net", False)]


def col_x(cols, i):
    return 140 - 14 * (len(cols) - i)


def heads(cols):
    return "".join(f'  text x={col_x(cols, i)} w=13 bold align=right "{h}"' + (f" {TAX}" if t else "") + "\n"
                   for i, (_, h, t) in enumerate(cols))


def fields(cols, prefix="", y=0, bold=False):
    b = " bold" if bold else ""
    return "".join(f"  field x={col_x(cols, i)} y={y} w=13 align=right{b} {MONEY}" + (f" {TAX}" if t else "")
                   + f" = {prefix}{c}\n" for i, (c, _, t) in enumerate(cols))


def totals(cols, prefix, reset=None, where=None):
    r = f" reset={reset}" if reset else ""
    out = ""
    for c, _, _ in cols:
        f = c if where is None else f"If({where}, {c}, 0)"
        out += f"total {prefix}{c} sum{r} = {f}\n"
    return out


def write(name, comment, title, amounts, groups, detail, cols, page_heads):
    """groups: list of (group name, key, label, header formula or None, footer label formula or None)."""
    t = f"# {comment}\n# Written by scripts/daily-revenue-templates.py.\n"
    t += f'title "{title}"\npage Letter landscape\ngrid 1.85 4.2\n\n'
    t += HEAD.format(amounts=amounts)
    for g, key, label, _, _ in groups:
        t += f"group {g} label={label} = {key}\n"
    for g, *_ in groups:
        t += totals(cols, g, reset=g)
    t += totals(cols, "All")
    t += totals(cols, "In", where='PatientType = "I"')
    t += totals(cols, "Out", where='PatientType = "O"')
    t += "\nband reportheader height=5\n"
    t += "  field x=0 w=140 align=center bold size=11 = {@CompanyName}\n"
    t += "  field x=0 y=1 w=140 align=center = {@CompanyAddress}\n"
    t += f'  text x=0 y=2.5 w=140 align=center bold size=12 "{title.upper()}"\n'
    t += f"  field x=0 y=3.5 w=140 align=center = {SUBTITLE}\n"
    t += "band pageheader height=2\n" + page_heads + heads(cols) + "  line x=0 y=1 w=140\n"
    for g, _, _, header, _ in groups:
        if header:
            t += f"band groupheader {g}\n  field x=0 w=80 bold = {header}\n"
    if detail:
        t += "band detail\n" + detail + fields(cols)
    for g, _, _, _, footer in reversed(groups):
        if footer:
            # In a summary the innermost footers are its lines: not bold.
            t += f"band groupfooter {g}\n{footer}" + fields(cols, g, bold=detail is not None or g != groups[-1][0])
    t += "band reportfooter height=5\n  line x=70 w=70\n"
    t += '  text x=0 y=1 w=40 bold "In-Patients"\n' + fields(cols, "In", y=1)
    t += '  text x=0 y=2 w=40 bold "Out-Patients"\n' + fields(cols, "Out", y=2)
    t += '  text x=0 y=3 w=40 bold "GRAND TOTAL"\n' + fields(cols, "All", y=3, bold=True)
    t += "band pagefooter\n"
    t += f'  field x=0 w=70 = "{title}"\n'
    t += '  field x=100 w=40 align=right = "Page " & PageNumber & " of " & PageCount\n'
    with open(os.path.join(ROOT, name + ".rpt"), "w", newline="\n") as f:
        f.write(t)


REVENUE = ("Revenue", "RevenueID", '"RevenueID & ""  "" & IfNull(Department, """")"',
           'RevenueID & "  " & IfNull(Department, "")', '  field x=2 w=60 = "Total " & RevenueID & "  " & IfNull(Department, "")\n')
ACCOUNT = ("Account", 'IfNull(TransCode, "")', '"""Accounting code "" & IfNull(TransCode, """")"',
           '"Accounting code " & IfNull(TransCode, "")', '  field x=0 w=60 = "Total accounting code " & IfNull(TransCode, "")\n')
SLIP = ("Slip", "RefNum", '"""Slip "" & RefNum"',
        '"Slip " & RefNum & "  " & IDNum & "  " & PatientName',
        '  field x=4 w=60 = "Total slip " & RefNum\n')
ITEM = ("Item", 'IfNull(ItemID, "") & "|" & IfNull(Description, "")', '"IfNull(ItemID, """") & ""  "" & IfNull(Description, """")"',
        None, None)

LINE_HEADS = """  text x=0 w=10 bold "Date"
  text x=11 w=9 bold "Ref. No."
  text x=21 w=28 bold "Patient"
  text x=50 w=26 bold "Description"
  text x=77 w=6 bold align=right "Qty"
"""
LINE = """  field x=0 w=10 format="MM/dd/yyyy" = TransDate
  field x=11 w=9 = RefNum
  field x=21 w=28 = IDNum & " " & PatientName
  field x=50 w=26 = Description
  field x=77 w=6 align=right format="#,##0.##" = Quantity
"""
SLIP_HEADS = """  text x=0 w=10 bold "Date"
  text x=11 w=12 bold "Item"
  text x=24 w=40 bold "Description"
  text x=77 w=6 bold align=right "Qty"
"""
SLIP_LINE = """  field x=0 w=10 format="MM/dd/yyyy" = TransDate
  field x=11 w=12 = ItemID
  field x=24 w=40 = Description
  field x=77 w=6 align=right format="#,##0.##" = Quantity
"""
OC_HEADS = SLIP_HEADS.replace('"Item"', '"Ref. No."').replace('"Description"', '"Patient"')
OC_LINE = """  field x=0 w=10 format="MM/dd/yyyy" = TransDate
  field x=11 w=12 = RefNum
  field x=24 w=40 = IDNum & " " & PatientName
  field x=77 w=6 align=right format="#,##0.##" = Quantity
"""
OC_ITEM = (ITEM[0], ITEM[1], ITEM[2], 'IfNull(ItemID, "") & "  " & IfNull(Description, "")',
           '  field x=4 w=60 = "Total " & IfNull(Description, ItemID)\n')
SUM_HEADS = """  text x=0 w=10 bold "Code"
  text x=11 w=40 bold "Department"
"""
SUM_REVENUE = (REVENUE[0], REVENUE[1], REVENUE[2], None,
               '  field x=0 w=10 = RevenueID\n  field x=11 w=40 = IfNull(Department, "")\n')

DETAILED = "Daily Income Charges Report - Detailed"
SUMMARY = "Daily Income Charges Report - Summary"

write("DailyRevenueCharges", "Net income by revenue code, line by line: charges less discounts.",
      DETAILED, "N", [REVENUE], LINE, NET_COLS, LINE_HEADS)
write("DailyRevenueChargesOC", "Net income of the oxygen and other consumption codes, by item.",
      DETAILED, "N", [REVENUE, OC_ITEM], OC_LINE, NET_COLS, OC_HEADS)
write("DailyRevenueChargesSummary", "Net income, one line per revenue code.",
      SUMMARY, "N", [SUM_REVENUE], None, NET_COLS, SUM_HEADS)
write("DailyRevenueChargesGross", "Gross income (charges as posted) by revenue code, line by line.",
      DETAILED, "G", [REVENUE], LINE, GROSS_COLS, LINE_HEADS)
write("DailyRevenueChargesGrossOC", "Gross income of the oxygen and other consumption codes, by item.",
      DETAILED, "G", [REVENUE, OC_ITEM], OC_LINE, GROSS_COLS, OC_HEADS)
write("DailyRevenueChargesGross_Acctng", "Gross income by accounting code and revenue code, line by line.",
      DETAILED, "G", [ACCOUNT, REVENUE], LINE, GROSS_COLS, LINE_HEADS)
write("DailyRevenueChargesGross_Dispensed", "Gross income by revenue code and charge slip, item by item.",
      DETAILED, "G", [REVENUE, SLIP], SLIP_LINE, GROSS_COLS, SLIP_HEADS)
write("DailyRevenueChargesSummaryGross", "Gross income, one line per revenue code.",
      SUMMARY, "G", [SUM_REVENUE], None, GROSS_COLS, SUM_HEADS)
write("DailyRevenueChargesSummaryGross_Acctng", "Gross income by accounting code, one line per revenue code.",
      SUMMARY, "G", [ACCOUNT, SUM_REVENUE], None, GROSS_COLS, SUM_HEADS)
write("DailyRevenueChargesSummaryGrossDispensed", "Gross income of the items dispensed, one line per revenue code and slip.",
      SUMMARY, "G", [REVENUE, (SLIP[0], SLIP[1], SLIP[2], None,
                              '  field x=4 w=12 = RefNum\n  field x=17 w=40 = IDNum & " " & PatientName\n')],
      None, GROSS_COLS, """  text x=0 w=16 bold "Revenue / Slip"
  text x=17 w=40 bold "Patient"
""")
