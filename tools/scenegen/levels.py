"""The list of levels, in their order: an entry's index is its level id (the store's "TruckLevelID").

The game scene (dozer.py) builds one level root per entry under its level loader, and the menu
(giris.py) draws one level card per entry with its caption. A new level is one entry appended here;
shipped levels keep their ids, so never insert or reorder. docs/levels.md tells the rest.
"""

from collections import namedtuple
from functools import partial

import city_levels
import crane_levels
import excavator_levels
import hydraulic_levels
import truck_levels

# build: makes the level root; card: the caption on the level's card in the menu; kind: what the card shows,
# "park" (stars), "timed" (stars and the most time left) or "cargo" (done or not).
Level = namedtuple("Level", "build card kind")

LEVELS = [
    Level(truck_levels.level0, "Kamyonu park et", "park"),
    Level(truck_levels.level1, "Zamana karşı", "timed"),
    Level(truck_levels.level2, "Römorku bağla", "park"),
    Level(truck_levels.level3, "Bölgeye çek", "cargo"),
    Level(crane_levels.level4, "İlk kaldırış", "cargo"),
    Level(crane_levels.level5, "Vinç ve kamyon", "cargo"),
    Level(crane_levels.level6, "İki yük", "cargo"),
    Level(crane_levels.level7, "İkinci yük türü", "cargo"),
    Level(hydraulic_levels.dump_level, "Damperi boşalt", "cargo"),
    Level(hydraulic_levels.loader_level, "Kepçeyle taşı", "cargo"),
    Level(partial(excavator_levels.course, 10), "Ekskavatörle sür", "park"),
    Level(partial(excavator_levels.lift, 11), "Kayaları kaldır", "cargo"),
    Level(partial(excavator_levels.together, 12), "Ekskavatör ve kamyon", "cargo"),
    Level(city_levels.tow_level, "Şehirden geçir", "park"),
    Level(city_levels.garage_level, "Garaja park et", "park"),
    Level(hydraulic_levels.dig_level, "Kaz ve doldur", "cargo"),
]
