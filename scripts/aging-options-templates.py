#!/usr/bin/env python3
"""Writes the 36 templates of the aging options window into
reports/REPORTS_DEFAULT: "aging" + subject + [summary] + [debitonly |
creditonly] + [WithPF] + "_BTQ.rpt". They differ only in what the aging
procedure is asked for and in their columns, so they are kept here as one
description; edit this file and run it again rather than the templates."""

import os
import sys

# The folder to write into: the shipped templates, or the first argument
# (the check of the shipped ones writes a fresh copy elsewhere).
ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "reports", "REPORTS_DEFAULT")

SUBJECTS = [  # word, title, the procedure's account and class arguments, subject line
    ("company", "Specific Company", "{?Code}", "''",
     '"Account " & ?Code & "  " & IfNull(Company, "")'),
    ("specification", "Specific Company Business Class", "''", "{?Code}",
     '"Business class " & ?Code'),
    ("personal", "Personal Accounts", "'PERSONAL'", "''", '"Personal accounts"'),
]
BALANCES = [("", "", "U", ""), ("debitonly", " Debit Only", "D", ", debit balances only"),
            ("creditonly", " Credit Only", "C", ", credit balances only")]

MONEY = 'format="#,##0.00;(#,##0.00)"'
BUCKETS = [("Current", "Current"), ("Days30", "30-59 Days"), ("Days60", "60-89 Days"),
           ("Days90", "90-119 Days"), ("Days120", "120 Days +"), ("Balance", "Balance")]


def bucket_heads():
    return "".join(f'  text x={74 + 11 * i} w=11 bold align=right "{h}"\n' for i, (_, h) in enumerate(BUCKETS))


def bucket_fields(prefix, y=0, bold=False, source=None):
    b = " bold" if bold else ""
    return "".join(f"  field x={74 + 11 * i} y={y} w=11 align=right{b} {MONEY} = {prefix}{c if source is None else source}\n"
                   for i, (c, _) in enumerate(BUCKETS))


def totals(prefix, reset):
    r = f" reset={reset}" if reset else ""
    return "".join(f"total {prefix}{c} sum{r} = {c}\n" for c, _ in BUCKETS)


def template(subject, summary, balance, pf):
    word, subject_title, account, klass, subject_line = subject
    bword, btitle, bcode, bphrase = balance
    kind = "Summary" if summary else "Detailed"
    title = f"Aging {kind}{btitle} - {subject_title}" + (" with PF" if pf else "")
    name = f"aging{word}{'summary' if summary else ''}{bword}{'WithPF' if pf else ''}_BTQ.rpt"
    fees = "1" if pf else "0"
    per_company = summary and word == "specification"
    per_patient = summary and not per_company
    what = ("one line per company" if per_company else "one line per patient" if per_patient
            else "one line per receivable visit")
    out = []
    w = out.append
    w(f"# The aging options window, {title}: {what}, the balance "
      f"{'with' if pf else 'without'} the doctors' fees, counted from discharge.\n")
    w("# Written by scripts/aging-options-templates.py.\n")
    w(f'title "{title}"\npage Letter landscape\ngrid 1.85 4.2\n\n')
    w("# The window sends the account code (the class code; nothing for the\n"
      "# personal accounts), the start and the end of the cut-off period and\n"
      "# its report code.\n")
    w("parameter Code text\nparameter StartDate text\nparameter EndDate text\nparameter ReportCode text\n\n")
    w("table Aging Billing..sp_Zeva_RepAging;1\nquery\n")
    w(f"EXEC {{Aging}} {{?StartDate}}, {{?EndDate}}, {account}, {klass}, {fees}, 1, 'D', 'A', '{bcode}'\nend\n")
    if per_patient:
        w("group Patient label=PatientName = Upper(PatientName) & \" \" & HospNum\n")
        w(totals("P", "Patient"))
        w("total PHospitalBill sum reset=Patient = HospitalBill\ntotal PProfFee sum reset=Patient = ProfFee\n")
        w("total PVisits count reset=Patient\n")
    else:
        w("group Company label=Company = IfNull(Company, AccountNum)\n")
        w(totals("Co", "Company"))
        if per_company:
            w("total CoVisits count reset=Company\n")
    w(totals("All", None))
    w("total Accounts count\n\n")
    w("band reportheader height=7\n")
    w("  field x=0 w=140 align=center bold size=11 = {@CompanyName}\n")
    w("  field x=0 y=1 w=140 align=center = {@CompanyAddress}\n")
    w(f'  text x=0 y=2.5 w=140 align=center bold size=12 "{title.upper()}"\n')
    w(f"  field x=0 y=4 w=140 align=center = {subject_line}\n")
    w(f'  field x=0 y=5 w=140 align=center = "Discharged " & ?StartDate & " to " & ?EndDate & ", aged as of " & ?EndDate & "{bphrase}"\n')
    w("band pageheader height=2\n")
    if per_company:
        w('  text x=0 w=60 bold "Account"\n  text x=62 w=10 bold align=right "Visits"\n')
    elif per_patient:
        if pf:
            w('  text x=0 w=30 bold "Patient"\n  text x=31 w=8 bold "Hosp. No."\n'
              '  text x=45 w=13 bold align=right "Hosp. Bill"\n  text x=59 w=14 bold align=right "Prof. Fee"\n')
        else:
            w('  text x=0 w=40 bold "Patient"\n  text x=41 w=8 bold "Hosp. No."\n  text x=62 w=10 bold align=right "Visits"\n')
    elif pf:
        w('  text x=0 w=24 bold "Patient"\n  text x=25 w=8 bold "Adm. No."\n  text x=34 w=10 bold "Discharged"\n'
          '  text x=45 w=13 bold align=right "Hosp. Bill"\n  text x=59 w=14 bold align=right "Prof. Fee"\n')
    else:
        w('  text x=0 w=30 bold "Patient"\n  text x=31 w=8 bold "Adm. No."\n  text x=40 w=10 bold "Admitted"\n'
          '  text x=51 w=10 bold "Discharged"\n  text x=62 w=10 bold align=right "Days"\n')
    w(bucket_heads())
    w("  line x=0 y=1 w=140\n")
    if per_company:
        w("band groupfooter Company\n")
        w('  field x=0 w=60 = IfNull(Company, "") & "  (" & AccountNum & ")"\n')
        w("  field x=62 w=10 align=right = CoVisits\n")
        w(bucket_fields("Co"))
    elif per_patient:
        w("band groupfooter Patient\n")
        if pf:
            w("  field x=0 w=30 = PatientName\n  field x=31 w=8 = HospNum\n")
            w(f"  field x=45 w=13 align=right {MONEY} = PHospitalBill\n  field x=59 w=14 align=right {MONEY} = PProfFee\n")
        else:
            w("  field x=0 w=40 = PatientName\n  field x=41 w=8 = HospNum\n  field x=62 w=10 align=right = PVisits\n")
        w(bucket_fields("P"))
    else:
        w("band groupheader Company\n")
        w('  field x=0 w=70 bold = IfNull(Company, "") & "  (" & AccountNum & ")"\n')
        w("band detail\n")
        if pf:
            w("  field x=0 w=24 = PatientName\n  field x=25 w=8 = IDNum\n"
              '  field x=34 w=10 format="MM/dd/yyyy" = DcrDate\n'
              f"  field x=45 w=13 align=right {MONEY} = HospitalBill\n  field x=59 w=14 align=right {MONEY} = ProfFee\n")
        else:
            w("  field x=0 w=30 = PatientName\n  field x=31 w=8 = IDNum\n"
              '  field x=40 w=10 format="MM/dd/yyyy" = AdmDate\n  field x=51 w=10 format="MM/dd/yyyy" = DcrDate\n'
              "  field x=62 w=10 align=right = AgeDays\n")
        w(bucket_fields(""))
        w("band groupfooter Company height=2\n  line x=74 w=66\n")
        w('  field x=0 y=1 w=60 bold = "Total " & IfNull(Company, AccountNum)\n')
        w(bucket_fields("Co", 1, True))
    w("band reportfooter height=3\n  line x=74 w=66\n")
    w('  field x=0 y=1 w=60 bold = "GRAND TOTAL (" & Accounts & " accounts)"\n')
    w(bucket_fields("All", 1, True))
    w("band pagefooter\n")
    w(f'  field x=0 w=70 = "{title}"\n')
    w('  field x=100 w=40 align=right = "Page " & PageNumber & " of " & PageCount\n')
    return name, "".join(out)


def main():
    for subject in SUBJECTS:
        for summary in (False, True):
            for balance in BALANCES:
                for pf in (False, True):
                    name, text = template(subject, summary, balance, pf)
                    with open(os.path.join(ROOT, name), "w", encoding="utf-8", newline="\n") as f:
                        f.write(text)


if __name__ == "__main__":
    main()
