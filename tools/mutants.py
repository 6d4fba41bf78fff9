# SPDX-License-Identifier: MIT
# Finds the mutants of a mutation run in C++ sources: each string literal with one character changed, each number of a constant moved by one.
"""Mutants of the games' sources, found by reading the code rather than by file.

A text mutant changes one character of a string literal: its last letter (to the
next letter, z to a), else its last digit, else its last other character but a
blank (to a blank), else its last blank (to an underscore). A number mutant adds
one to a whole number, or one to the first significant digit of a decimal
fraction, wherever it stands in a constant: a declaration whose type says
constexpr or const (a named value, or every number of a table), or an enumerator
given a value. When asked, the numbers written in the code itself (rows, columns,
counts, ticks) are mutants of a kind of their own, "code", but for 0 and 1, which
are mostly starts, steps and indexes. Comments, preprocessor lines, character
literals and the messages of static_assert are skipped; escape sequences are
never changed.
"""

import dataclasses
import re
import sys
from pathlib import Path


@dataclasses.dataclass
class Mutant:
    path: str  # relative to the source root
    offset: int  # where the literal starts in the file
    line: int
    kind: str  # "text", "number" (of a constant) or "code" (a number in the code)
    original: str  # the literal as written
    mutated: str

    def key(self):
        return f"{self.path}:{self.line}"


@dataclasses.dataclass
class Token:
    kind: str  # "string", "number", "word", "punct"
    text: str
    offset: int
    line: int


_NUMBER = re.compile(r"(?:0[xX][0-9a-fA-F']+|\d[\d']*(?:\.\d*)?(?:[eE][+-]?\d+)?|\.\d+(?:[eE][+-]?\d+)?)[uUlLfF]*")
_WORD = re.compile(r"[A-Za-z_]\w*")


def tokens(source):
    """C++ tokens, enough to tell literals, words and punctuation apart."""
    i, line, n = 0, 1, len(source)
    at_line_start = True
    while i < n:
        c = source[i]
        if c == "\n":
            line += 1
            i += 1
            at_line_start = True
            continue
        if c in " \t\r":
            i += 1
            continue
        if source.startswith("//", i):
            i = source.find("\n", i)
            i = n if i < 0 else i
            continue
        if source.startswith("/*", i):
            end = source.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += source.count("\n", i, end)
            i = end
            continue
        if c == "#" and at_line_start:
            # A preprocessor line (with its continuations): nothing in it is a mutant.
            while i < n and source[i] != "\n":
                if source[i] == "\\" and i + 1 < n and source[i + 1] == "\n":
                    line += 1
                    i += 1
                i += 1
            continue
        at_line_start = False
        raw = re.match(r'(?:u8|u|U|L)?R"([^(\s]*)\(', source[i:])
        if raw:
            end = source.find(")" + raw.group(1) + '"', i)
            end = n if end < 0 else end + len(raw.group(1)) + 2
            yield Token("raw", source[i:end], i, line)
            line += source.count("\n", i, end)
            i = end
            continue
        prefix = re.match(r'(?:u8|u|U|L)?(["\'])', source[i:])
        if prefix:
            quote = prefix.group(1)
            j = i + prefix.end()
            while j < n and source[j] != quote:
                j += 2 if source[j] == "\\" else 1
            yield Token("string" if quote == '"' else "char", source[i : j + 1], i, line)
            i = j + 1
            continue
        m = _NUMBER.match(source, i) if (c.isdigit() or (c == "." and i + 1 < n and source[i + 1].isdigit())) else None
        if m:
            yield Token("number", m.group(0), i, line)
            i = m.end()
            continue
        m = _WORD.match(source, i)
        if m:
            yield Token("word", m.group(0), i, line)
            i = m.end()
            continue
        yield Token("punct", c, i, line)
        i += 1


def mutate_text(literal):
    """The literal with one character changed, or None when it has none to change."""
    start = literal.index('"') + 1
    body = literal[start:-1]
    # Positions of plain characters, escape sequences left out.
    plain, k = [], 0
    while k < len(body):
        if body[k] == "\\":
            k += 2
            if k - 1 < len(body) and body[k - 1] == "x":
                while k < len(body) and body[k] in "0123456789abcdefABCDEF":
                    k += 1
            elif k - 1 < len(body) and body[k - 1] in "01234567":
                while k < len(body) and body[k] in "01234567" and k < start + 3:
                    k += 1
            continue
        plain.append(k)
        k += 1
    if not plain:
        return None

    def changed(ch):
        if "a" <= ch <= "z":
            return "a" if ch == "z" else chr(ord(ch) + 1)
        if "A" <= ch <= "Z":
            return "A" if ch == "Z" else chr(ord(ch) + 1)
        if ch.isdigit():
            return "0" if ch == "9" else chr(ord(ch) + 1)
        return "_" if ch == " " else " "

    for wanted in (str.isalpha, str.isdigit, lambda ch: ch != " ", lambda ch: True):
        for k in reversed(plain):
            if wanted(body[k]) and body[k] != "\\":
                new_body = body[:k] + changed(body[k]) + body[k + 1 :]
                return literal[:start] + new_body + '"'
    return None


def mutate_number(literal):
    m = re.match(r"(0[xX][0-9a-fA-F']+|[\d.']+(?:[eE][+-]?\d+)?)([uUlLfF]*)$", literal)
    if not m:
        return None
    digits, suffix = m.group(1), m.group(2)
    plain = digits.replace("'", "")
    if plain.lower().startswith("0x"):
        return hex(int(plain, 16) + 1) + suffix
    if "." in plain or "e" in plain.lower():
        # One more in the first significant digit: a last-digit change of a float is
        # mostly below what any figure shows.
        mantissa, e, exponent = plain.partition("e") if "e" in plain else plain.partition("E")
        for k, ch in enumerate(mantissa):
            if ch in "123456789":
                bumped = mantissa[:k] + ("10" if ch == "9" else str(int(ch) + 1)) + mantissa[k + 1 :]
                return bumped + e + exponent + suffix
        return None  # 0.0 and the like
    if plain.startswith("0") and len(plain) > 1:  # octal: leave it
        return None
    return str(int(plain) + 1) + suffix


_BODY_AFTER = {")", "const", "override", "noexcept", "mutable", "else", "try", "do", "final"}


def code_depths(toks):
    """For each token, whether it stands inside code (a function's or lambda's body)."""
    inside, stack = [], []
    for k, t in enumerate(toks):
        if t.text == "{":
            before = toks[k - 1].text if k > 0 else ";"
            in_code = bool(stack) and stack[-1]
            # A body follows a parameter list, or a return type after ->.
            opens_code = before in _BODY_AFTER or _after_trailing_return(toks, k)
            stack.append(in_code or opens_code)
        elif t.text == "}" and stack:
            stack.pop()
        inside.append(bool(stack) and stack[-1])
    return inside


def _after_trailing_return(toks, k):
    # auto f() -> Type {: the words and marks of the type, then ->.
    j = k - 1
    while j > 0 and (toks[j].kind == "word" or toks[j].text in (":", "<", ">", "&", "*")):
        j -= 1
    return j > 0 and toks[j].text == ">" and toks[j - 1].text == "-"


def constant_numbers(toks):
    """The number tokens of constants: in a declaration that says constexpr (anywhere) or
    const (outside code, or static inside it), and in enumerators."""
    in_code = code_depths(toks)
    found = []
    i, n = 0, len(toks)
    while i < n:
        t = toks[i]
        if t.kind == "word" and t.text in ("constexpr", "const") and _declares(toks, i, in_code[i]):
            # The initializer: from the first = or { after the name to the ; that ends
            # the statement. A function (a ( before any = or {) has none.
            j, depth = i + 1, 0
            while j < n and toks[j].text != ";" and not (toks[j].text in ("=", "{") and depth == 0):
                if toks[j].text == "(" and depth == 0:
                    break
                if toks[j].text in ("<", "["):
                    depth += 1
                elif toks[j].text in (">", "]"):
                    depth -= 1
                j += 1
            if j < n and toks[j].text in ("=", "{") and not _initializer_is_code(toks, j):
                k, depth = j, 0
                while k < n:
                    if toks[k].text in ("(", "{", "["):
                        depth += 1
                    elif toks[k].text in (")", "}", "]"):
                        depth -= 1
                        if depth < 0:
                            break
                    elif toks[k].text == ";" and depth == 0:
                        break
                    if toks[k].kind == "number":
                        found.append(toks[k])
                    k += 1
                i = k
                continue
        if t.kind == "word" and t.text == "enum":
            k = i
            while k < n and toks[k].text not in ("{", ";"):
                k += 1
            if k < n and toks[k].text == "{":
                while k < n and toks[k].text != "}":
                    if toks[k].kind == "number":
                        found.append(toks[k])
                    k += 1
                i = k
                continue
        i += 1
    return found


def _declares(toks, i, in_code):
    """Whether the constexpr or const at i starts a declaration of a constant."""
    before = toks[i - 1].text if i > 0 else ";"
    starts = before in (";", "{", "}", "inline", "static", ":") or (before == ">" and _closes_template(toks, i - 1))
    if not starts:
        return False
    if toks[i].text == "constexpr":
        return True
    # A const local of code is a value worked out, not a constant of the rules.
    return not in_code or before == "static"


def _closes_template(toks, k):
    # template <...> constexpr: the > closes a template's parameter list.
    depth = 0
    while k >= 0:
        if toks[k].text == ">":
            depth += 1
        elif toks[k].text == "<":
            depth -= 1
            if depth == 0:
                return k > 0 and toks[k - 1].text == "template"
        k -= 1
    return False


def _initializer_is_code(toks, j):
    # A lambda ([ right after =) is code, not a table.
    return toks[j].text == "=" and j + 1 < len(toks) and toks[j + 1].text == "["


def _outside_static_asserts(toks):
    depth = 0  # of parentheses inside a static_assert
    for k, t in enumerate(toks):
        if depth == 0 and t.text == "static_assert":
            depth = -1  # its ( comes next
            continue
        if depth != 0:
            if t.text == "(":
                depth = 1 if depth < 0 else depth + 1
            elif t.text == ")":
                depth -= 1
            continue
        yield t


def find_mutants(root, folders, code_numbers=False):
    root = Path(root)
    mutants = []
    for folder in folders:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".cpp", ".h") or not path.is_file():
                continue
            source = path.read_text(encoding="utf-8")
            toks = list(tokens(source))
            rel = str(path.relative_to(root))
            for t in _outside_static_asserts(toks):
                if t.kind == "string":
                    new = mutate_text(t.text)
                    if new is not None and new != t.text:
                        mutants.append(Mutant(rel, t.offset, t.line, "text", t.text, new))
            constants = constant_numbers(toks)
            for t in constants:
                new = mutate_number(t.text)
                if new is not None and new != t.text:
                    mutants.append(Mutant(rel, t.offset, t.line, "number", t.text, new))
            if code_numbers:
                named = {t.offset for t in constants}
                in_code = code_depths(toks)
                for k, t in enumerate(toks):
                    if t.kind != "number" or not in_code[k] or t.offset in named or t.text in ("0", "1"):
                        continue
                    new = mutate_number(t.text)
                    if new is not None and new != t.text:
                        mutants.append(Mutant(rel, t.offset, t.line, "code", t.text, new))
    mutants.sort(key=lambda m: (m.path, m.offset))
    return mutants


def apply(root, mutant):
    """Writes the mutant into its file; returns the file's original text."""
    path = Path(root) / mutant.path
    text = path.read_text(encoding="utf-8")
    at = mutant.offset
    if text[at : at + len(mutant.original)] != mutant.original:
        raise RuntimeError(f"{mutant.key()}: {mutant.original} is not where it was found")
    path.write_text(text[:at] + mutant.mutated + text[at + len(mutant.original) :], encoding="utf-8")
    return text


if __name__ == "__main__":
    for m in find_mutants(sys.argv[1], sys.argv[2:] or ["peg", "oil"]):
        print(f"{m.key()}\t{m.kind}\t{m.original}\t{m.mutated}")
