"""Runs sumlet-eval as a process: arguments, standard input with CRLF lines, exit status."""
import subprocess
import sys
import unittest

EXE = sys.argv.pop(1) if len(sys.argv) > 1 else "sumlet-eval"


def run(*args, stdin=b""):
    p = subprocess.run([EXE, *args], input=stdin, capture_output=True, timeout=30)
    return p.returncode, p.stdout.decode("utf-8"), p.stderr.decode("utf-8")


class SumletEvalCli(unittest.TestCase):
    def test_arguments(self):
        self.assertEqual(run("2*3"), (0, "6\n", ""))
        self.assertEqual(run("--degrees", "SIN 30", "COS 60")[:2], (0, "0.5\n0.5\n"))
        self.assertEqual(run("SIN 30", "--degrees")[:2], (0, "0.5\n"))
        self.assertEqual(run("1/0")[:2], (1, "Error: Cannot divide by zero\n"))
        self.assertEqual(run("1+1", "ABC", "2")[:2], (1, "2\nError: Syntax Error\n2\n"))
        self.assertEqual(run("()")[:2], (1, "Error: \n"))
        self.assertEqual(run("2×3")[:2], (0, "6\n"))

    def test_dashes(self):
        self.assertEqual(run("-5+2")[:2], (0, "-3\n"))
        self.assertEqual(run("--", "--degrees")[:2], (1, "Error: Syntax Error\n"))
        self.assertEqual(run("--", "--TRUE")[:2], (0, "-1\n"))
        self.assertEqual(run("--5")[:2], (1, "Error: Syntax Error\n"))  # a sum, not an option

    def test_usage(self):
        code, out, _ = run("--help")
        self.assertEqual(code, 0)
        self.assertIn("Usage: sumlet-eval", out)
        code, out, err = run("--radians", "1")
        self.assertEqual((code, out), (2, ""))
        self.assertIn("--radians", err)

    def test_standard_input(self):
        code, out, _ = run(stdin=b"1+1\r\n  2*3  \n\r\n1/0\n\xc2\xbd\n3")
        self.assertEqual(code, 1)
        self.assertEqual(out, "2\n6\nError: \nError: Cannot divide by zero\n0.5\n3\n")
        self.assertEqual(run(stdin="RND-RND\nRND\n".encode())[0], 0)
        self.assertEqual(run(stdin=b"")[:2], (0, ""))
        # Invalid UTF-8 stays one character per byte and fails as an unknown sum.
        self.assertEqual(run(stdin=b"1\xff\n")[:2], (1, "Error: Syntax Error\n"))

    def test_random_differs_between_sums(self):
        _, out, _ = run(stdin=b"RND\n" * 20)
        self.assertGreater(len(set(out.split())), 1)


if __name__ == "__main__":
    unittest.main()
