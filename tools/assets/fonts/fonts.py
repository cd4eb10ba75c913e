#!/usr/bin/env python3
"""Copies the game fonts from freely licensed Debian font packages into resources/, each with
its licence text beside it. The two fallback fonts give the game names from the feed the glyphs
the rounded font lacks: CJK and Hangul from WenQuanYi Micro Hei (its proportional face taken out
of the collection, every character kept, hinting dropped), emoji and symbols from a subset of
Symbola (only its symbol and emoji blocks, to keep the download small)."""
import os
import shutil
import subprocess
import sys

# target in resources/, Debian package, installed file, the font's own family name, and the
# Unicode ranges to keep (None: the whole font, unchanged)
FONTS = [
    ("fonts/DIGITAL-7.TTF", "fonts-dseg", "/usr/share/fonts/truetype/dseg/DSEG7Classic-Bold.ttf", "DSEG7 Classic", None),
    ("Arial_Rounded_MT_Bold.ttf", "fonts-quicksand", "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf", "Quicksand", None),
    ("fonts/WenQuanYiMicroHei.ttf", "fonts-wqy-microhei", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "WenQuanYi Micro Hei", "*"),
    ("fonts/SymbolaEmoji.ttf", "fonts-symbola", "/usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf", "Symbola",
     "U+2190-21FF,U+2300-23FF,U+2460-24FF,U+25A0-27BF,U+2900-297F,U+2B00-2BFF,U+3030,U+303D,U+3297,U+3299,U+1F000-1FAFF"),
]


def licence_target(target):
    return os.path.splitext(target)[0] + ".LICENSE.txt"


def package_version(package):
    return subprocess.run(
        ["dpkg-query", "-W", "-f=${Version}", package], check=True, capture_output=True, text=True
    ).stdout


def font_stanza(package):
    """Copyright and licence text of the 'Files: *' stanza of the package's Debian copyright file."""
    with open(f"/usr/share/doc/{package}/copyright", encoding="utf-8") as f:
        stanzas = f.read().split("\n\n")
    for stanza in stanzas:
        lines = stanza.splitlines()
        if lines and lines[0].strip() == "Files: *":
            return lines[1:]
    # An old-style copyright file: its upstream part, up to the Debian packaging's own notice.
    text = "\n\n".join(stanzas)
    upstream = text.split("The Debian packaging is:")[0]
    return [line.rstrip() for line in upstream.splitlines()]


def licence_text(target, package, source, family, ranges):
    if ranges == "*":
        what = "the first face, with every character and without hinting, of"
    elif ranges:
        what = f"a subset (the Unicode ranges {ranges}) of"
    else:
        what = "an unmodified copy of"
    out = [
        f"{target} is {what} {os.path.basename(source)} from the Debian package",
        f"{package} {package_version(package)}. Its own font name stays \"{family}\"; the game opens it",
        "by this file name only.",
        "",
    ]
    for line in font_stanza(package):
        if line.startswith(" "):
            body = line[1:]
            out.append("" if body == "." else body)
        else:
            out.append(line)
            if line.startswith("License:"):
                out.append("")
    full = common_licence(package)
    if full:
        out += ["", f"The full text of the licence ({os.path.basename(full)}):", ""]
        with open(full, encoding="utf-8") as f:
            out += f.read().splitlines()
    return "\n".join(out) + "\n"


def common_licence(package):
    """The full licence text that a short copyright stanza points to, where Debian keeps it."""
    with open(f"/usr/share/doc/{package}/copyright", encoding="utf-8") as f:
        text = f.read()
    for name in ("Apache-2.0",):
        path = f"/usr/share/common-licenses/{name}"
        if path in text and os.path.exists(path):
            return path
    return None


def subset(source, dest, ranges):
    from fontTools import subset as ft_subset  # python3-fonttools, needed only here

    ft_subset.main([source, "--font-number=0", f"--unicodes={ranges}", f"--output-file={dest}",
                    "--layout-features=*", "--notdef-outline", "--no-hinting"])


def main():
    resources = os.environ["RESOURCES"]
    for target, package, source, family, ranges in FONTS:
        if not os.path.exists(source):
            sys.exit(f"fonts: {source} is missing (install {package})")
        dest = os.path.join(resources, target)
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        if ranges:
            subset(source, dest, ranges)
        else:
            shutil.copyfile(source, dest)
        with open(os.path.join(resources, licence_target(target)), "w", encoding="utf-8") as f:
            f.write(licence_text(target, package, source, family, ranges))
        print(f"fonts: {target} <- {source}")


if __name__ == "__main__":
    main()
