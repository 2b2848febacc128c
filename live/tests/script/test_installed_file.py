"""The file installed into Live's User Library, checked as Live will meet it:
ASCII, CR LF line ends, Python 3.7 syntax, and a command table whose every
type maps to the method named after it in its family's class."""

import ast
import re
import sys
import unittest

from harness import SCRIPT_FILE


def _text(node):
    """A string literal's text: ast.Str before Python 3.8, ast.Constant after."""
    return node.s if hasattr(node, "s") and not hasattr(node, "value") else node.value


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
        if sys.version_info >= (3, 8):
            ast.parse(source, filename=SCRIPT_FILE, feature_version=(3, 7))
        compile(source, SCRIPT_FILE, "exec")  # and this Python's (3.7 itself there)

    def test_the_version_line_the_installer_reads(self):
        lines = self.data.decode("ascii").split("\r\n")
        matches = [line for line in lines if line.startswith("BRIDGE_VERSION")]
        self.assertEqual(['BRIDGE_VERSION = "0.9.0"'], matches)

    def test_every_command_type_maps_to_its_method(self):
        tree = ast.parse(self.data.decode("ascii"))
        classes = {node.name: node for node in tree.body if isinstance(node, ast.ClassDef)}
        surface = classes["TessivaLive"]
        family_names = [base.id for base in surface.bases
                        if isinstance(base, ast.Name) and base.id.endswith("Commands")]
        self.assertTrue(family_names)
        seen = set()
        merged_names = []
        for family_name in family_names:
            family = classes[family_name]
            methods = {node.name for node in family.body if isinstance(node, ast.FunctionDef)}
            tables = [node for node in family.body if isinstance(node, ast.Assign)
                      and re.match(r"^[A-Z_]+_COMMANDS$", node.targets[0].id)]
            self.assertEqual(1, len(tables), "%s has one command table" % family_name)
            table = tables[0]
            merged_names.append("%s.%s" % (family_name, table.targets[0].id))
            for key, value in zip(table.value.keys, table.value.values):
                kind = _text(key)
                with self.subTest(command=kind):
                    self.assertEqual("_" + kind, value.id)
                    self.assertIn(value.id, methods, "in %s" % family_name)
                    self.assertNotIn(kind, seen)
                    seen.add(kind)
        merged = next(node for node in surface.body if isinstance(node, ast.Assign)
                      and node.targets[0].id == "COMMANDS")
        self.assertEqual(sorted(merged_names),
                         sorted("%s.%s" % (arg.value.id, arg.attr) for arg in merged.value.args),
                         "every family's table is merged into COMMANDS")

    def test_no_method_is_defined_by_two_bases(self):
        # the first base's method silently replaces the other's for both
        tree = ast.parse(self.data.decode("ascii"))
        classes = {node.name: node for node in tree.body if isinstance(node, ast.ClassDef)}
        owners = {}
        for base in classes["TessivaLive"].bases:
            for node in getattr(classes.get(base.id), "body", []):  # Live's own bases: not ours
                if isinstance(node, ast.FunctionDef):
                    owners.setdefault(node.name, []).append(base.id)
        self.assertEqual({}, {name: bases for name, bases in owners.items() if len(bases) > 1})


if __name__ == "__main__":
    unittest.main()
