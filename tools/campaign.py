"""The campaign's shape, read from assets/Data/Campaign.json: the settings in LevelSetting order,
each with its levels (firstLevel to lastLevel, the last being its boss duel), its palette and
its boss. The game reads the same file (core/campaign.h describes the format); this reader
refuses the same faults, naming the file and the entry.
"""

import json
import os

FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Data", "Campaign.json")

TEXT_FIELDS = ("name", "palette", "boss", "bossName", "settingIcon", "enemyIcon", "bossIcon")
WHOLE_FIELDS = ("firstLevel", "lastLevel", "sky")


class CampaignError(ValueError):
    pass


def load(path=FILE):
    """The list of settings (dicts as written); raises CampaignError listing every problem."""
    shown = os.path.relpath(path)
    try:
        with open(path, encoding="utf-8") as f:
            document = json.load(f)
    except (OSError, ValueError) as e:
        raise CampaignError(f"{shown}: {e}") from None
    settings = document.get("settings") if isinstance(document, dict) else None
    if not isinstance(settings, list) or not settings:
        raise CampaignError(f'{shown}: "settings" must be a non-empty list')
    problems = []
    names = set()
    next_first = 0
    for i, s in enumerate(settings):
        label = f"settings[{i}]"
        if not isinstance(s, dict):
            problems.append(f"{label}: not an object")
            continue
        if isinstance(s.get("name"), str):
            label += f" ({s['name']})"
        for field in TEXT_FIELDS:
            if not isinstance(s.get(field), str) or not s[field]:
                problems.append(f'{label}: "{field}" must be a non-empty string')
        for field in WHOLE_FIELDS:
            v = s.get(field)
            if not isinstance(v, int) or isinstance(v, bool) or not 0 <= v <= 100000:
                problems.append(f'{label}: "{field}" must be a whole number from 0 to 100000')
        if not isinstance(s.get("nightBackdrop"), bool):
            problems.append(f'{label}: "nightBackdrop" must be true or false')
        if s.get("name") in names:
            problems.append(f"{label}: a second setting of that name")
        names.add(s.get("name"))
        if s.get("firstLevel") != next_first:
            problems.append(f'{label}: "firstLevel" is {s.get("firstLevel")}, but the levels before end at '
                            f"{next_first - 1}: it must be {next_first}")
        if isinstance(s.get("lastLevel"), int) and isinstance(s.get("firstLevel"), int):
            if s["lastLevel"] < s["firstLevel"]:
                problems.append(f'{label}: "lastLevel" must be at least "firstLevel"')
            next_first = s["lastLevel"] + 1
    if problems:
        raise CampaignError("\n".join(f"{shown}: {p}" for p in problems))
    return settings


def level_count(settings):
    return settings[-1]["lastLevel"] + 1


def setting_of(settings, index):
    """The setting holding level `index`."""
    for s in settings:
        if s["firstLevel"] <= index <= s["lastLevel"]:
            return s
    raise CampaignError(f"the campaign has no level {index}")
