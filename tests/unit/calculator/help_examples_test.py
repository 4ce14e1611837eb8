"""Every example in Sumlet's help text, worked out by sumlet-eval.

The help file is read as the help viewer reads it, in Windows-1252. Examples stand in
tables that start with a "You type ... Sumlet answers" line (with "(degrees)" for the
degree mode, "(decimal comma)", "(hexadecimal)" for the options, and "(one after
another)" for sums worked out in turn, each seeing the last answer) and end at a blank
line; each row is the sum, two or more spaces, the
answer or message, and optionally a remark in brackets."""
import re
import subprocess
import sys
import unittest

HELP, EXE = sys.argv.pop(1), sys.argv.pop(1)
HEADER = re.compile(r"^\s+You type(?: \((degrees|decimal comma|hexadecimal|one after another)\))?\s{2,}Sumlet answers\s*$")
OPTIONS = {None: [], "degrees": ["--degrees"], "decimal comma": ["--decimal-comma"], "hexadecimal": ["--base", "hex"],
           "one after another": []}
MESSAGES = ("Syntax Error", "Maths Error", "Cannot divide by zero", "Overflow (number is too large to handle)")


def examples():
    """(sum, answer, kind of table, line number) for every row of every table."""
    with open(HELP, encoding="cp1252") as f:
        lines = f.read().splitlines()
    rows, kind, in_table = [], None, False
    for number, line in enumerate(lines, 1):
        header = HEADER.match(line)
        if header:
            in_table, kind = True, header.group(1)
        elif not line.strip():
            in_table = False
        elif in_table:
            cells = re.split(r"\s{2,}", line.strip())
            rows.append((cells[0], cells[1], kind, number))
    return lines, rows


class HelpExamples(unittest.TestCase):
    def test_every_example_gives_the_answer_shown(self):
        lines, rows = examples()
        self.assertTrue(rows, "no example tables found")
        self.assertEqual(sum("You type" in line for line in lines), sum(bool(HEADER.match(l)) for l in lines),
                         "a table header that the test does not read")
        for sum_text, answer, kind, number in rows:
            if kind == "one after another":
                continue
            with self.subTest(line=number, sum=sum_text):
                args = [EXE] + OPTIONS[kind] + ["--", sum_text]
                out = subprocess.run(args, capture_output=True, timeout=30).stdout.decode("utf-8")
                expected = f"Error: {answer}" if answer in MESSAGES else answer
                self.assertEqual(out.rstrip("\n"), expected)

    def test_sums_one_after_another_go_on_from_the_last_answer(self):
        _, rows = examples()
        rows = [row for row in rows if row[2] == "one after another"]
        self.assertTrue(rows, "no table of sums one after another")
        stdin = "".join(row[0] + "\n" for row in rows).encode("utf-8")
        out = subprocess.run([EXE], input=stdin, capture_output=True, timeout=30).stdout.decode("utf-8")
        self.assertEqual(out.splitlines(), [row[1] for row in rows])

    def test_special_characters_are_the_real_ones(self):
        with open(HELP, "rb") as f:
            raw = f.read()
        for char in "×÷²³½¼¾":
            self.assertIn(char.encode("cp1252"), raw, f"{char} in Windows-1252")


if __name__ == "__main__":
    unittest.main()
