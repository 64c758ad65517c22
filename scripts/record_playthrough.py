#!/usr/bin/env python3
"""Plays the bundled demo from a fresh install to the good ending through a headless vornik,
reading the tree dump to find what to tap, and writes every command it sent as a script
(scripts/playthrough.vks by default) that replays the same game without this driver.

Usage: scripts/record_playthrough.py BUILD_DIR [OUTPUT.vks] [SHOT_DIR]
Riddles are answered at their answer points, words spelled, dates won with the best answers;
review prompts, trap ads and interstitials are closed as they come. Screenshots of the first
screen of every kind go to SHOT_DIR (default out/playthrough).
"""

import json
import os
import re
import struct
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BOX = re.compile(r" box=(-?[\d.]+),(-?[\d.]+),(-?[\d.]+),(-?[\d.]+) visible=1")


class Vornik:
    def __init__(self, build, data_dir, host_log):
        self.host_log = host_log
        self.commands = []
        self.virtual_seconds = 0.0
        self.process = subprocess.Popen(
            [os.path.join(build, "src/desktop/vornik"), "--headless", "--assets", os.path.join(build, "assets"),
             "--data-dir", data_dir, "--lang", "jp", "--host-log", host_log, "--script", "-"],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, encoding="utf-8")

    def send(self, command, record=True):
        if record:
            self.commands.append(command)
        if command.startswith("wait "):
            self.virtual_seconds += float(command.split()[1])
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()
        lines = []
        for line in self.process.stdout:
            line = line.rstrip("\n")
            if line == "ok":
                return "\n".join(lines)
            lines.append(line)
        raise RuntimeError("vornik stopped at: " + command)

    def dump(self):
        return self.send("dump", record=False)

    def boxes(self, marker):
        found = []
        for line in self.dump().splitlines():
            match = BOX.search(line)
            if marker in line and match:
                found.append(tuple(float(v) for v in match.groups()))
        return found

    def tap_box(self, box):
        x, y, w, h = box
        self.send("tap %.1f %.1f" % (x + w / 2, y + h / 2))
        self.send("wait 0.2")

    def tap(self, marker):
        found = self.boxes(marker)
        if not found:
            return False
        self.tap_box(found[-1])
        return True

    def tap_image(self, image):
        return self.tap(' image="image/%s"' % image)

    def main_class(self):
        lines = self.dump().splitlines()
        if len(lines) < 2 or not lines[0].startswith("Scene "):
            return ""
        return lines[1].split()[0]

    def screens(self):
        names = []
        with open(self.host_log, encoding="utf-8") as log:
            for line in log:
                entry = json.loads(line)
                if entry["name"] == "sendScreen":
                    names.append(entry["args"][0])
        return names

    def host_calls(self, name):
        with open(self.host_log, encoding="utf-8") as log:
            return sum(1 for line in log if '"name":"%s"' % name in line)


def png_width(path):
    with open(path, "rb") as png:
        return struct.unpack(">I", png.read(24)[16:20])[0]


class Player:
    def __init__(self, vornik, content, assets, shots):
        self.v = vornik
        self.content = content
        self.assets = assets
        self.shots = shots
        self.shot_kinds = set()
        self.interstitials = 0
        self.dates_played = set()

    def shot(self, kind):
        if kind in self.shot_kinds:
            return
        self.shot_kinds.add(kind)
        self.v.send("shot %s/%02d_%s.png" % (self.shots, len(self.shot_kinds), kind))

    def record(self, listname, stage_id):
        return next(s for s in self.content[listname] if s["stageId"] == stage_id)

    def current_section(self):
        for name in reversed(self.v.screens()):
            match = re.fullmatch(r"ステージ(\d+)_(\d+)", name)
            if match:
                return int(match.group(1)), int(match.group(2))
        return 0, 0

    def close_interruptions(self):
        shown = self.v.host_calls("showInterstitial")
        if shown > self.interstitials:
            self.interstitials = shown
            self.shot("interstitial")
            self.v.send("tap 510 1076")
            self.v.send("wait 0.2")
        for _ in range(3):
            if self.v.boxes(' image="image/review/btn_nothanks.png"'):
                self.shot("review")
                self.v.tap_image("review/btn_nothanks.png")
            elif self.v.boxes("TrapAd "):
                self.shot("trap_ad")
                self.v.tap_image("popup/btn_close.png")
            else:
                return
            self.v.send("wait 0.3")

    def read_overlay(self):
        for _ in range(60):
            if not self.v.boxes(' image="image/play/alpha_bg.png"'):
                return
            self.shot("overlay")
            self.v.tap_image("play/alpha_bg.png")
            self.v.send("wait 0.4")

    def briefed(self, kind):
        self.v.send("wait 0.8")
        self.read_overlay()
        self.close_interruptions()
        self.shot(kind + "_question")
        self.v.tap_image("popup/btn_close.png")
        self.close_interruptions()
        self.shot(kind)

    def leave_through_next(self, what):
        self.v.send("wait 0.5")
        self.close_interruptions()
        self.shot("clear")
        if not self.v.tap_image("result/clear/btn_close.png"):
            raise RuntimeError(what + " not cleared")
        self.v.send("wait 0.5")
        self.close_interruptions()
        self.shot("next")
        if not self.v.tap_image("result/next/btn_next.png"):
            raise RuntimeError(what + ": no next button")
        self.v.send("wait 1.2")

    def play_riddle(self):
        self.briefed("riddle")
        stage_id, section_id = self.current_section()
        stage = self.record("data_quilo", stage_id)
        section = next(s for s in stage["section"] if s["sectionId"] == section_id)
        point = self.answer_point(stage["illust"], section)
        view = self.v.boxes("QuiloScrollView ")[-1]
        if not view[1] + 40 < point[1] < view[1] + view[3] - 40:
            # The answer lies in a part of the picture the view does not show: drag it into view.
            middle = view[1] + view[3] / 2
            self.v.send("drag %.1f %.1f %.1f %.1f 1" % (view[0] + view[2] / 2, middle,
                                                       view[0] + view[2] / 2, middle + (middle - point[1])))
            self.v.send("wait 1")
            point = self.answer_point(stage["illust"], section)
        self.v.send("tap %.1f %.1f" % point)
        self.v.send("wait 1.1")
        self.leave_through_next("riddle %d-%d" % (stage_id, section_id))

    def answer_point(self, illust, section):
        """The answer's centre in design points, from its place in picture pixels (top-left origin)."""
        x, y, w, h = self.v.boxes(' image="image/illust/%s"' % illust)[-1]
        scale = w / png_width(os.path.join(self.assets, "image/illust", illust))
        return x + section["answer_x"] * scale, y + h - section["answer_y"] * scale

    def play_word(self):
        self.briefed("word")
        stage_id = self.current_section()[0]
        for letter in self.record("data_moji", stage_id)["word"]:
            if not self.v.tap(' text="%s"' % letter):
                raise RuntimeError("no tile " + letter)
        self.shot("word_confirm")
        self.v.tap_image("moji/btn_ok.png")
        self.leave_through_next("word %d" % stage_id)

    def play_date(self):
        self.v.send("wait 0.8")
        progress = self.v.send("settings", record=False)
        stage_id = next(d["stageId"] for d in self.content["data_date"]
                        if "StageStatus%d-1=2" % d["stageId"] not in progress.splitlines())
        self.dates_played.add(stage_id)
        self.read_overlay()
        self.close_interruptions()
        self.shot("date_intro")
        self.v.tap_image("moji/black.png")
        self.shot("date")
        for question in self.record("data_date", stage_id)["section"]:
            best = max(range(1, 5), key=lambda i: question["score%d" % i])
            if not self.v.tap(' text="%s"' % question["text_answer_%d" % best]):
                raise RuntimeError("no choice in date %d" % stage_id)
            self.shot("date_pending")
            self.v.tap_image("date/btn_decision.png")
            self.v.send("wait 0.5")
            self.close_interruptions()
            self.shot("date_result")
            self.v.tap_image("date/btn_next.png")
            self.v.send("wait 0.5")
            self.close_interruptions()
        if stage_id != 28 and not self.v.tap_image("result/clear/btn_close.png"):
            raise RuntimeError("date %d not won" % stage_id)
        self.v.send("wait 1.2")

    def play(self):
        self.v.send("until scene Top 20")
        self.v.send("wait 0.6")
        self.shot("title")
        self.v.send("tap 320 315")
        for _ in range(600):
            scene = self.v.main_class()
            if scene == "TextScene":
                self.shot("story" if 28 not in self.dates_played else "ending")
                self.v.send("tap 320 568")
                self.v.send("wait 0.6")
            elif scene == "Play":
                self.play_riddle()
            elif scene == "MojiPlay":
                self.play_word()
            elif scene == "DatePlay":
                self.play_date()
            elif scene == "Top" and 28 in self.dates_played:
                self.shot("title_after_the_ending")
                self.v.send("until scene Top 1")  # a replay that strays fails here
                self.v.send("settings")
                return
            else:
                self.v.send("wait 0.3")
        raise RuntimeError("no ending after 600 steps")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    output = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "scripts/playthrough.vks")
    shots = os.path.abspath(sys.argv[3] if len(sys.argv) > 3 else os.path.join(ROOT, "out/playthrough"))
    os.makedirs(shots, exist_ok=True)
    assets = os.path.join(build, "assets")
    with open(os.path.join(assets, "remote/quilo/vornik_demo.json"), encoding="utf-8") as document:
        content = json.load(document)
    with tempfile.TemporaryDirectory() as scratch:
        vornik = Vornik(build, os.path.join(scratch, "data"), os.path.join(scratch, "host-log.jsonl"))
        started = time.monotonic()
        try:
            Player(vornik, content, assets, shots).play()
        except RuntimeError:
            vornik.send("shot %s/stuck.png" % shots, record=False)
            with open(os.path.join(shots, "stuck.vks"), "w", encoding="utf-8") as partial:
                partial.write("\n".join(vornik.commands) + "\n")
            sys.stderr.write(vornik.dump() + "\n" + "\n".join(vornik.screens()[-8:]) + "\n")
            raise
        vornik.send("quit", record=False)
        vornik.process.wait(30)
        elapsed = time.monotonic() - started
    script = [line.replace(shots, "out/playthrough") if line.startswith("shot ") else line for line in vornik.commands]
    with open(output, "w", encoding="utf-8") as out:
        out.write("# The bundled demo from a fresh install to the good ending, headless, as recorded by\n"
                  "# scripts/record_playthrough.py. Run it against an empty data directory:\n"
                  "#   vornik --headless --data-dir \"$(mktemp -d)\" --lang jp --script scripts/playthrough.vks\n"
                  "# Screenshots of the first screen of every kind go to out/playthrough/.\n")
        out.write("\n".join(script) + "\n")
    print("%d commands, %.0f s of game time, %.1f s real time with the driver" %
          (len(script), vornik.virtual_seconds, elapsed))


if __name__ == "__main__":
    main()
