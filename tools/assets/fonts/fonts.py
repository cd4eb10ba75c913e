#!/usr/bin/env python3
"""Copies the two game fonts from freely licensed Debian font packages into resources/,
unchanged, each with its licence text beside it."""
import os
import shutil
import subprocess
import sys

# target in resources/, Debian package, installed file, the font's own family name
FONTS = [
    ("fonts/DIGITAL-7.TTF", "fonts-dseg", "/usr/share/fonts/truetype/dseg/DSEG7Classic-Bold.ttf", "DSEG7 Classic"),
    ("Arial_Rounded_MT_Bold.ttf", "fonts-quicksand", "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf", "Quicksand"),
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
    sys.exit(f"fonts: no 'Files: *' stanza in the copyright file of {package}")


def licence_text(target, package, source, family):
    out = [
        f"{target} is an unmodified copy of {os.path.basename(source)} from the Debian package",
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
    return "\n".join(out) + "\n"


def main():
    resources = os.environ["RESOURCES"]
    for target, package, source, family in FONTS:
        if not os.path.exists(source):
            sys.exit(f"fonts: {source} is missing (install {package})")
        dest = os.path.join(resources, target)
        os.makedirs(os.path.dirname(dest), exist_ok=True)
        shutil.copyfile(source, dest)
        with open(os.path.join(resources, licence_target(target)), "w", encoding="utf-8") as f:
            f.write(licence_text(target, package, source, family))
        print(f"fonts: {target} <- {source}")


if __name__ == "__main__":
    main()
