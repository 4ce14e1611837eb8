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

    def test_options_and_the_last_answer(self):
        self.assertEqual(run("1,5", "2,000*3")[:2], (1, "Error: Syntax Error\n6000\n"))
        self.assertEqual(run("--decimal-comma", "2,5*2", "10/4")[:2], (0, "5\n2,5\n"))
        self.assertEqual(run("--base", "hex", "255", "-1", "0.5")[:2], (0, "&HFF\n&HFFFFFFFF\n0.5\n"))
        self.assertEqual(run("--base=oct", "8")[:2], (0, "&O10\n"))
        self.assertEqual(run("--base", "bin", "10")[:2], (0, "&B1010\n"))
        self.assertEqual(run("--base", "ten", "1")[0], 2)
        # Each line sees the answer of the last line that worked out.
        self.assertEqual(run(stdin=b"21\nANS*2\n1/0\n*2\n-2\n*-2\n")[:2],
                         (1, "21\n42\nError: Cannot divide by zero\n84\n-2\n4\n"))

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
