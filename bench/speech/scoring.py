"""What bench/speech/run scores with: the table's words, the recogniser's dictionary and
grammars, and the count of word errors."""
import os
import re

MODEL = "/usr/share/pocketsphinx/model/en-us"
ONES = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
        "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen",
        "eighteen", "nineteen"]
TENS = ["", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"]


def number_words(n):
    if n < 20:
        return [ONES[n]]
    if n < 100:
        return [TENS[n // 10]] + ([ONES[n % 10]] if n % 10 else [])
    if n < 1000:
        rest = number_words(n % 100) if n % 100 else []
        return [ONES[n // 100], "hundred"] + (["and"] + rest if rest else [])
    return [str(n)]


def words_of(text):
    words = []
    for token in re.findall(r"[0-9]+|[^\W\d_]+(?:'[^\W\d_]+)?", text.lower()):
        words += number_words(int(token)) if token.isdigit() else [token]
    return words


def read_table(path):
    """(file name, text) of every spoken recording of a table of the pack's texts."""
    table = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = line.split(None, 1)
            if len(parts) == 2:  # the table holds spoken recordings only
                table.append((parts[0], parts[1]))
    return table


def read_dictionary(vocabulary):
    known = {}
    for path in (os.path.join(MODEL, "cmudict-en-us.dict"),
                 os.path.join(os.path.dirname(os.path.abspath(__file__)), "extra.dict")):
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                parts = line.split()
                if len(parts) < 2:
                    continue
                word = re.sub(r"\(\d+\)$", "", parts[0])
                if word in vocabulary:
                    known.setdefault(word, []).append(" ".join(parts[1:]))
    return known


def write_dictionary(path, pronunciations):
    with open(path, "w") as f:
        for word in sorted(pronunciations):
            for k, phones in enumerate(pronunciations[word]):
                f.write(f"{word}{'' if k == 0 else f'({k + 1})'} {phones}\n")


def grammars(known_words, phrases):
    """A closed grammar of every word in any order, and one of the table's whole texts."""
    return {
        "words": "#JSGF V1.0;\ngrammar words;\npublic <s> = ( " + " | ".join(known_words) +
                 " )+;\n",
        "phrases": "#JSGF V1.0;\ngrammar phrases;\npublic <s> = ( " +
                   " | ".join(f"( {p} )" for p in phrases) + " );\n",
    }


def word_errors(ref, hyp):
    """Substitutions, deletions and insertions: every word heard that was not said counts,
    however many, so a file can have more errors than words."""
    row = list(range(len(hyp) + 1))
    for i, r in enumerate(ref, 1):
        prev, row[0] = row[0], i
        for j, h in enumerate(hyp, 1):
            prev, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, prev + (r != h))
    return row[len(hyp)]


def find_file(folder, name):
    for existing in os.listdir(folder):
        if existing.lower() == name.lower():
            return os.path.join(folder, existing)
    return None


if __name__ == "__main__":
    # A self-check of the parts that are easy to get subtly wrong.
    assert words_of("11 by 15, 27 mines.") == ["eleven", "by", "fifteen", "twenty", "seven",
                                               "mines"]
    assert words_of("100") == ["one", "hundred"] and words_of("It's 8") == ["it's", "eight"]
    assert word_errors(["two"], ["edge", "edge", "edge"]) == 3  # not capped at one
    assert word_errors(["a", "b", "c"], ["a", "c"]) == 1
    assert word_errors([], ["a"]) == 1 and word_errors(["a"], []) == 1
    print("scoring: ok")
