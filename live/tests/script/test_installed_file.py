"""The file installed into Live's User Library, checked as Live will meet it:
ASCII, CR LF line ends, Python 3.7 syntax, and a command table whose every
type maps to the method named after it."""

import ast
import re
import unittest

from harness import SCRIPT_FILE


class InstalledFileTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        with open(SCRIPT_FILE, "rb") as handle:
            cls.data = handle.read()

    def test_ascii_only(self):
        bad = [i for i, byte in enumerate(self.data) if byte > 0x7F]
        self.assertEqual([], bad[:10], "non-ASCII bytes at these offsets")

    def test_crlf_line_ends_only(self):
        self.assertTrue(self.data.endswith(b"\r\n"))
        lines = self.data.split(b"\r\n")
        self.assertEqual([], [n + 1 for n, line in enumerate(lines) if b"\r" in line or b"\n" in line],
                         "lines with a bare CR or LF")

    def test_python_3_7_syntax(self):
        source = self.data.decode("ascii")
        ast.parse(source, filename=SCRIPT_FILE, feature_version=(3, 7))
        compile(source, SCRIPT_FILE, "exec")  # and this Python's

    def test_the_version_line_the_installer_reads(self):
        lines = self.data.decode("ascii").split("\r\n")
        matches = [line for line in lines if line.startswith("BRIDGE_VERSION")]
        self.assertEqual(['BRIDGE_VERSION = "0.9.0"'], matches)

    def test_every_command_type_maps_to_its_method(self):
        tree = ast.parse(self.data.decode("ascii"))
        surface = next(node for node in tree.body
                       if isinstance(node, ast.ClassDef) and node.name == "TessivaLive")
        methods = {node.name for node in surface.body if isinstance(node, ast.FunctionDef)}
        tables = [node for node in surface.body if isinstance(node, ast.Assign)
                  and re.match(r"^[A-Z_]+_COMMANDS$", node.targets[0].id)]
        self.assertTrue(tables)
        seen = set()
        for table in tables:
            for key, value in zip(table.value.keys, table.value.values):
                with self.subTest(command=key.value):
                    self.assertEqual("_" + key.value, value.id)
                    self.assertIn(value.id, methods)
                    self.assertNotIn(key.value, seen)
                    seen.add(key.value)
        merged = next(node for node in surface.body if isinstance(node, ast.Assign)
                      and node.targets[0].id == "COMMANDS")
        self.assertEqual(sorted(t.targets[0].id for t in tables),
                         sorted(arg.id for arg in merged.value.args),
                         "every family's table is merged into COMMANDS")


if __name__ == "__main__":
    unittest.main()
