#!/usr/bin/env python3
"""Generates Ringhold's configuration tables (data/Configs/*.json) from a few named
design parameters and a small model of a player, and checks the tables.

    tools/gen_data.py            write the ten tables, then check them
    tools/gen_data.py --check    check the committed tables (and that they match this script)
    tools/gen_data.py --report   print the balance curve (power, hit points, gold, prices)

The model (see data/README.md, "Balance"):
  * a "gold-only player" wins every stage once, collects PAYOUT x the stage award and splits it
    over heroes, skills, weapons and partners by fixed shares; the merge board is simulated
    purchase by purchase (buy level = best - 5, price = base + 6 * id^2 * purchases);
  * a battle simulation (the spawner's waves, zombies walking in from the ring, the gun with
    its overheat gauge, the partners) sets each stage's hit points: the largest at which that
    player still wins with only DEMAND of its damage, DEMAND rising over the game;
  * skills, revive, bomb, double attack, shop, idle, sign-in and gifts are the player's margin:
    from chapter two on the stages are built up to MARGIN times tougher than just won, for it.
Everything is deterministic (fixed seeds), so running the script twice gives the same files.
"""

import argparse
import json
import math
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "Configs")

# ---------------------------------------------------------------------------------------------
# Design parameters. Retune here, rerun, read --report.
# ---------------------------------------------------------------------------------------------
P = dict(
    # Heroes: row L is hero level index L (shown as L + 1).
    HERO_LEVELS=40,
    HERO_ATTACK0=10,            # bullet damage of the first hero
    HERO_ATTACK_GROWTH=1.12,    # x per hero level
    HERO_BULLET_TIERS=(6, 15, 27),  # level index from which a shot holds 2, 3, 4 bullets
    HERO_PRICE0=100.0,          # buy price of level index L = PRICE0 * (L + 1)^2
    # Stages: ten per chapter page.
    CHAPTERS=8,
    AWARD_TUTORIAL=200,         # awardsSum of the first three rows (the tutorial pays row 0)
    AWARD_SCALE=8.9,            # awardsSum ~ AWARD_SCALE * (stage number)^AWARD_POWER
    AWARD_POWER=2.76,
    DEMAND=(0.55, 0.97),        # share of the modelled player's damage that just wins the
                                # first / the last stage (lower is easier; skills not counted)
    CHAPTER_RAMP=0.12,          # within a chapter the demand rises by this much
    DEMAND_CAP=0.95,            # the modelled player wins every stage at full damage, no skills
    BOSS_SIZE={1001: 8, 1002: 14, 1003: 11},  # boss hit points in average zombies
    CHAPTER_BOSS=1.35,
    MARGIN=(10, 4.5),           # from this stage index on, zombie hit points grow past what the
                                # gold-only player just wins, up to x this at the last stage:
                                # the skills, shop, idle, sign-in and gifts it leaves out          # the boss that ends a chapter is this much tougher
    MIN_ZOMBIE_HP=(20, 1.2),    # average zombie hit points are at least 20 + 1.2 x stage index
                                # where the full-damage player still wins comfortably
    # The modelled player.
    PAYOUT=2.0,                 # average payout multiplier (the tripled collect is free)
    SHARES=dict(hero=0.55, skill=0.15, weapon=0.18, partner=0.12),
    FREE_HEROES_PER_STAGE=0.5,  # free board heroes (one a minute on the board) per stage played
    REWARD_GRANTS_PER_STAGE=3,  # grants the player spends on the reward-priced partner per stage
    OVERHEAT=0.85,              # rough share of the fire rate the gauge leaves, for the quick
                                # estimates (choices, partner sizes); the battle simulation
                                # runs the gauge itself
    ACCURACY=0.9,               # share of bullets that hit
    EXTRA_BULLET=0.75,          # hits that each extra side-by-side bullet adds
)

TUTORIAL_LAST = 5   # stage index of the boss lesson; the tutorial hands over at index 4

# ---------------------------------------------------------------------------------------------
# Small helpers
# ---------------------------------------------------------------------------------------------


def nice(x, digits=3):
    """Round to `digits` significant figures (prices and awards read well that way)."""
    if x <= 0:
        return 0
    e = int(math.floor(math.log10(x))) - digits + 1
    if e <= 0:
        return int(round(x))
    q = 10 ** e
    return int(round(x / q) * q)


def lerp(a, b, t):
    return a + (b - a) * t


def geo(a, b, t):
    return a * (b / a) ** t


# ---------------------------------------------------------------------------------------------
# Names (Chinese, English). Every Chinese text below also goes into the text table.
# ---------------------------------------------------------------------------------------------
CHAPTER_NAMES = [
    ("废弃街区", "Ruined Streets"), ("午夜车站", "Midnight Station"),
    ("迷雾森林", "Misty Woods"), ("腐烂农场", "Rotten Farm"),
    ("冰封小镇", "Frozen Town"), ("雪原基地", "Snowfield Base"),
    ("熔岩矿坑", "Lava Mine"), ("末日核心", "Doomsday Core"),
]
# Battle scene per chapter pair; the first three letters pick the idle backdrop.
SCENES = ["cityBattle", "woodBattle", "snowBattle", "lavaBattle"]
HERO_RANKS = [
    ("列兵", "Private"), ("下士", "Corporal"), ("中士", "Sergeant"), ("上士", "Staff Sergeant"),
    ("少尉", "Lieutenant"), ("上尉", "Captain"), ("少校", "Major"), ("上校", "Colonel"),
]
SKILLS = [  # id: (name, nameEng, icon, unLock (shown hero level), des, desEng)
    ("机器人诱饵", "Robot Decoys", "skillRobot", 3,
     "召唤五台机器人吸引附近的僵尸，时间结束后依次爆炸。",
     "Five robots lure nearby zombies, then blow up one after another."),
    ("支援士兵", "Backup Squad", "skillSoldier", 1,
     "两名士兵空降助战，同时提升英雄的射速。",
     "Two soldiers drop in to fight and speed up your hero's gun."),
    ("冲击音波", "Sonic Wave", "skillWave", 5,
     "释放扩散的音波，把周围的僵尸推远。",
     "A spreading sound wave pushes nearby zombies away."),
    ("手雷弹幕", "Grenade Barrage", "skillBarrage", 8,
     "向四周连续投掷手雷，炸伤落点附近的僵尸。",
     "Grenades rain down around your hero and blast the zombies near them."),
    ("冰封领域", "Ice Field", "skillIce", 12,
     "冰冻战场，让所有僵尸减速一段时间。",
     "Freezes the battlefield and slows every zombie for a while."),
]
PARTNERS = [  # (name, key/English name, model, kind, currency, dec, decEng)
    ("步枪手", "Rifleman", "friend1", 1, 1,
     "稳定可靠的老兵，用步枪点射射程内的僵尸。",
     "A steady veteran who picks off zombies in range with his rifle."),
    ("掷弹兵", "Grenadier", "friend2", 3, 1,
     "投掷手雷，一次炸伤一片僵尸。",
     "Lobs grenades that hurt a whole pack of zombies."),
    ("喷火兵", "Flamer", "friend3", 2, 2,
     "近距离喷射火焰弹。靠奖励升级，不花金币。",
     "Sprays fire at close range. Levels up with rewards, not gold."),
    ("机枪手", "Gunner", "friend4", 1, 1,
     "重机枪火力压制，射程最远。",
     "Suppresses with a heavy machine gun and the longest range."),
]
WEAPONS = [  # (name, engName, icon, color, describe, engDescribe)
    ("突击步枪", "Assault Rifle", "weapon0", 0,
     "标准配枪。子弹数随英雄等级增加，升级提高伤害、暴击和射速。",
     "Standard issue. Shots gain bullets as your hero levels up; upgrades add damage, crits and speed."),
    ("喷火枪", "Flamethrower", "weapon1", 1,
     "高速喷射火焰，火焰穿透路径上的所有僵尸。",
     "A fast stream of fire that burns through every zombie in its path."),
    ("雷霆枪", "Thunder Gun", "weapon2", 2,
     "闪电击中目标后向周围扩散，伤害附近所有僵尸。",
     "Lightning jumps from the target to every zombie nearby."),
    ("风暴炮", "Storm Cannon", "weapon3", 3,
     "缓慢的风暴弹贯穿整条路线，伤害极高。",
     "Slow storm shells pierce their whole path and hit very hard."),
]
EQUIPS = [("战术头盔", "Tactical Helmet"), ("防弹背心", "Armored Vest"),
          ("战术手套", "Tactical Gloves"), ("作战靴", "Combat Boots")]
SHOP_ROWS = [  # row 0 free gold, row 1 free grenades
    dict(id=1, name="免费金币", nameEng="Free gold", type=1, des="每天可免费领取金币。",
         asset="shopGold", position=0, itemId=0, num=1, priceType=0, price=0.0, purchaseLimit=5),
    dict(id=2, name="免费手雷", nameEng="Free grenades", type=2, des="每天可免费领取手雷。",
         asset="shopGrenade", position=1, itemId=3, num=2, priceType=0, price=0.0, purchaseLimit=3),
]
SHOP_DES_EN = {"每天可免费领取金币。": "Free gold every day.",
               "每天可免费领取手雷。": "Free grenades every day."}

# Texts the game itself shows through the text lookup (notices, labels, prefixes).
GAME_TEXTS = [
    ("冷却时间", "Cooldown"), ("持续时间", "Duration"), ("持续次数", "Throws"),
    ("消耗能量值", "Energy cost"), ("伤害", "Damage"), ("减速率", "Slow rate"),
    ("推动距离", "Push range"), ("嘲讽范围", "Taunt range"), ("爆炸范围", "Blast range"),
    ("金币不足！", "Not enough gold!"), ("手雷不足！", "Not enough grenades!"),
    ("能量不足!", "Not enough energy!"), ("该技能@级解锁", "Unlocks at hero Lv.@"),
    ("已满级", "Max level"), ("请先提升英雄等级！", "Level up your hero first!"),
    ("空间不足!", "The board is full!"), ("敬请期待!", "Coming soon!"),
    ("等级:", "Level:"), ("子弹数:", "Bullets:"), ("攻击间隔:", "Attack interval:"),
    ("攻击力:", "Attack:"), ("解锁了", "New skill:"), ("不可删除!", "Can't delete!"),
    ("自动合成", "Auto merge"), ("自动合成正在进行中.....", "Auto merge is running..."),
    ("最大等级无法切换！", "Your best hero must stay!"), ("分钟", "min"),
    ("时间不够！", "Not enough time yet!"), ("请先通过第十关！", "Clear stage 10 first!"),
    ("请先通过第六关！", "Clear stage 6 first!"), ("时间还有很多呢!", "Plenty of time left!"),
    ("获得双倍攻击力！", "Double attack is on!"), ("请重新进入游戏！", "Please restart the game!"),
    ("已解锁", "Unlocked"), ("金币解锁", "Unlock with gold"), ("广告解锁", "Unlock with rewards"),
    ("钻石解锁", "Unlock with diamonds"), ("解锁", "Unlock"), ("关卡", "Stage "),
    ("升级", "Upgrade"), ("攻击力", "Attack"), ("暴击率", "Crit rate"),
    ("请先通过关卡！", "Clear more stages first!"), ("剩余次数:", "Left today:"),
    ("可获取", "Get"), ("无剩余次数", "None left"), ("额外金币", "Extra gold"),
    ("今日还可额外获得@次金币", "Gold top-ups left today: @"),
    ("今日还可额外获得1次金币", "Gold top-ups left today: 1"), ("额外手雷", "Extra grenades"),
    ("今日还可额外获得@次手雷", "Grenade top-ups left today: @"),
    ("最大等级提升", "Best hero level up!"), ("第@关", "Stage @"), ("第@章", "Chapter @"),
]
# The notices of a store that cannot save (and of saving that works again).
SAVE_TEXTS = [("无法保存进度！", "Progress cannot be saved!"), ("进度又能保存了", "Progress is saved again")]
# Fixed labels for the interface layouts (texts on buttons and panels that carry a text
# component). Layouts use exactly these Chinese texts; a new label needs a row here.
LAYOUT_TEXTS = [
    ("技能", "Skills"), ("英雄", "Heroes"), ("战斗", "Battle"), ("武器", "Weapons"),
    ("挂机", "Idle"), ("伙伴", "Partners"), ("开始", "Start"), ("开始战斗", "Fight"),
    ("商店", "Shop"), ("设置", "Settings"), ("每日签到", "Daily sign-in"), ("签到", "Sign in"),
    ("音乐", "Music"), ("音效", "Sound"), ("语言", "Language"), ("关闭", "Close"),
    ("确定", "OK"), ("取消", "Cancel"), ("返回", "Back"), ("暂停", "Paused"),
    ("继续", "Resume"), ("重新开始", "Restart"), ("返回主页", "Main menu"),
    ("复活", "Revive"), ("免费复活", "Free revive"), ("放弃", "Give up"),
    ("胜利", "Victory"), ("失败", "Defeat"), ("领取", "Collect"), ("双倍领取", "Collect x2"),
    ("三倍领取", "Collect x3"), ("去升级技能", "Upgrade skills"), ("去合成英雄", "Merge heroes"),
    ("去强化武器", "Upgrade weapon"), ("购买", "Buy"), ("删除", "Delete"),
    ("新英雄", "New hero!"), ("新伙伴", "New partner!"), ("幸运礼物", "Lucky gift"),
    ("超级合成", "Super merge"), ("合成", "Merge"), ("升级一次", "Upgrade once"),
    ("升级两次", "Upgrade twice"), ("装备", "Equip"), ("已装备", "Equipped"),
    ("挂机奖励", "Idle reward"), ("挂机队伍", "Idle squad"), ("选择英雄", "Pick heroes"),
    ("挂机时间", "Idle time"), ("免费领取", "Free"), ("双倍攻击力", "Double attack"),
    ("开始挑战", "Challenge"), ("加载中...", "Loading..."), ("第1天", "Day 1"),
    ("第2天", "Day 2"), ("第3天", "Day 3"), ("第4天", "Day 4"), ("第5天", "Day 5"),
    ("第6天", "Day 6"), ("第7天", "Day 7"), ("手雷", "Grenade"), ("金币", "Gold"),
    ("能量", "Energy"), ("战力", "Power"), ("首领来袭", "Boss incoming!"),
    ("僵尸群来袭", "Horde incoming!"), ("按住开火", "Hold to fire"),
    ("拖动两个相同英雄进行合成", "Drag two equal heroes together to merge"),
    ("点击领取奖励", "Tap to collect"), ("过热", "Overheat"), ("新手教程", "Tutorial"),
    ("子弹伤害翻倍，最多30分钟", "Bullets deal double damage, for up to 30 minutes"), ("选择关卡", "Choose a stage"),
    # the tutorial's battle
    ("射击训练", "Target practice"), ("冷却完毕", "Cooled down"), ("训练完成", "Lesson complete"),
    ("按住开火键，英雄会自己瞄准。打倒所有靶子！", "Hold the fire pad: your hero aims by himself. Knock down every target!"),
    ("首领来了！按住开火键，同时留意枪的热度。", "A boss is here! Hold the fire pad and keep an eye on your gun's heat."),
    ("不停射击会让枪变热。继续开火，看着热度条！", "Firing without a pause heats the gun. Keep firing and watch the gauge!"),
    ("枪过热了！松开开火键，等它冷却。", "The gun is overheating! Let go of the fire pad and let it cool down."),
    ("过热的枪射得很慢。分几次射击，别让它过热！", "An overheated gun fires slowly. Fire in bursts and keep it cool!"),
    ("僵尸从四面八方包围了你，坚持住！", "Zombies are closing in from every side. Hold them off!"),
    ("太多了！快叫支援士兵！", "Too many of them! Call in the support soldiers."),
    ("点击召唤支援士兵！", "Tap to call in the soldiers!"),
]

# ---------------------------------------------------------------------------------------------
# Heroes and the merge board
# ---------------------------------------------------------------------------------------------


def hero_bullets(L):
    return 1 + sum(1 for t in P["HERO_BULLET_TIERS"] if L >= t)


def hero_attack(L):
    return int(round(P["HERO_ATTACK0"] * P["HERO_ATTACK_GROWTH"] ** L))


def hero_price(L):
    return P["HERO_PRICE0"] * (L + 1) ** 2


def hero_cooldown(L):
    # ms; sets the attack animation speed (180 / coolDown) and the backup squad's fire interval
    return int(round(lerp(300, 180, L / (P["HERO_LEVELS"] - 1)) / 5.0)) * 5


def build_heroes():
    rows = []
    for L in range(P["HERO_LEVELS"]):
        rows.append(dict(
            id=L + 1, roleName=HERO_RANKS[L // 5][0], level=L + 1, attack=hero_attack(L),
            bulletNum=hero_bullets(L), coolDown=hero_cooldown(L),
            purchaseLevel=L + 6,  # the best hero's shown level at which the board sells it
            price=float(hero_price(L)), model="hero%d" % (L + 1), avatar="hero%d" % (L + 1),
            attackType=1 + L // 10))
    return rows


class Board:
    """Purchases and merges as the merge board does them (buy level = best - 5)."""

    def __init__(self, heroes):
        self.heroes = heroes
        self.top = len(heroes) - 1
        self.best = 0
        self.tiles = {}          # level -> count
        self.bought = {}         # level -> purchases so far
        self.free = 0.0

    def buy_level(self):
        return max(0, min(self.best - 5, self.top))

    def price(self):
        L = self.buy_level()
        hid = self.heroes[L]["id"]
        return self.heroes[L]["price"] + hid * hid * 6 * self.bought.get(L, 0)

    def add(self, L):
        self.tiles[L] = self.tiles.get(L, 0) + 1
        while True:
            merged = False
            for lv in sorted(self.tiles):
                if self.tiles[lv] >= 2 and lv < self.top:
                    self.tiles[lv] -= 2
                    self.tiles[lv + 1] = self.tiles.get(lv + 1, 0) + 1
                    self.best = max(self.best, lv + 1)
                    merged = True
                    break
            if not merged:
                return

    def spend(self, gold):
        while self.best < self.top and gold >= self.price():
            gold -= self.price()
            L = self.buy_level()
            self.bought[L] = self.bought.get(L, 0) + 1
            self.add(L)
        return gold

    def gift(self, n):
        self.free += n
        while self.free >= 1.0 and self.best >= 4 and self.best < self.top:
            self.free -= 1.0
            self.add(self.buy_level())


def level_costs(heroes):
    """Gold needed to make each next best hero, buying only (index M -> M + 1)."""
    b = Board(heroes)
    costs = []
    while b.best < b.top:
        start, spent = b.best, 0.0
        while b.best == start:
            spent += b.price()
            L = b.buy_level()
            b.bought[L] = b.bought.get(L, 0) + 1
            b.add(L)
        costs.append(spent)
    return costs


# ---------------------------------------------------------------------------------------------
# Awards (gold per stage)
# ---------------------------------------------------------------------------------------------


def n_stages():
    return P["CHAPTERS"] * 10


def award_curve(s):
    """Smooth award of stage index s (also beyond the last stage, for late upgrade prices)."""
    return P["AWARD_SCALE"] * (s + 1) ** P["AWARD_POWER"]


def build_awards():
    out = []
    for s in range(n_stages()):
        a = P["AWARD_TUTORIAL"] if s < 3 else max(P["AWARD_TUTORIAL"] + 1, nice(award_curve(s)))
        if out and s >= 3 and a <= out[-1]:
            a = out[-1] + max(1, 10 ** max(0, len(str(out[-1])) - 3))
        out.append(a)
    return out


def award_at(awards, s):
    s = max(0, s)
    if s < len(awards):
        return awards[int(s)]
    return award_curve(s)


# ---------------------------------------------------------------------------------------------
# Damage model
# ---------------------------------------------------------------------------------------------
KIND_HIT = {1: None, 2: 1.3, 3: 3.5, 4: 2.2}  # hits per shot for flame, lightning, storm
# flame shots pierce (about 1.3 zombies per shot in a wave); lightning hits its target twice
# (shot and link) and links to the zombies within 10 units; a slow storm shell crosses a wave.


def bullet_factor(b):
    return 1.0 + P["EXTRA_BULLET"] * (b - 1)


def gun_dps(hero, weapon):
    """Damage per second of the hero's gun in a wave (overheat and misses included)."""
    if weapon is None:
        attack, inter, crit, kind = hero["attack"], 0.2, 0.0, 1
    else:
        attack = hero["attack"] + weapon["attack"]
        inter, crit, kind = weapon["attackInter"], weapon["critRate"], weapon["weaponID"] + 1
    per_shot = attack * (bullet_factor(hero["bulletNum"]) if kind == 1 else KIND_HIT[kind])
    return per_shot * (1.0 + crit / 100.0) / inter * P["OVERHEAT"] * P["ACCURACY"]


def gun_row(hero, weapon):
    """Damage of one shot (hits, crits and misses included), the fire interval, and the extra
    damage per shot on bosses."""
    if weapon is None:
        attack, inter, crit, kind, special = hero["attack"], 0.2, 0.0, 1, 0.0
    else:
        attack = hero["attack"] + weapon["attack"]
        inter, crit = weapon["attackInter"], weapon["critRate"]
        kind, special = weapon["weaponID"] + 1, weapon["specialInjury"]
    hits = bullet_factor(hero["bulletNum"]) if kind == 1 else KIND_HIT[kind]
    shot = attack * hits * (1.0 + crit / 100.0) * P["ACCURACY"]
    return dict(shot=shot, inter=inter, boss_extra=special * hits * P["ACCURACY"])


PARTNER_HIT = {1: None, 2: 1.4, 3: 2.2}  # fire groups spread, grenades hit a pack


def partner_dps(row):
    if row["level"] == 0:
        return 0.0
    k = row["attackType"]
    hits = bullet_factor(row["bulletNum"]) if k == 1 else PARTNER_HIT[k]
    return row["attack"] * hits / (row["coolDown"] / 1000.0) * 0.8


# ---------------------------------------------------------------------------------------------
# The gold-only player
# ---------------------------------------------------------------------------------------------


class Player:
    def __init__(self, heroes, awards):
        self.board = Board(heroes)
        self.heroes = heroes
        self.awards = awards
        self.wallet = dict(hero=0.0, skill=0.0, weapon=0.0, partner=0.0)
        self.skill = [0, 1, 0, 0, 0]
        self.weapon_lv = [0, 0, 0, 0]
        self.equipped = None       # None until the weapons tab opens (stage 10)
        self.partner_lv = [0, 0, 0, 0]
        self.grants = 0

    def hero(self):
        return self.heroes[self.board.best]


def first_stage_at(levels, h):
    for s, v in enumerate(levels):
        if v >= h:
            return s
    return len(levels) - 1 + (h - levels[-1]) * 2.2


def play(heroes, awards, skills=None, weapons=None, partners=None):
    """Runs the gold-only player through the stages. Returns per-stage snapshots taken before
    each battle: best hero, weapon levels, partner levels, skill levels, gun and partner DPS."""
    pl = Player(heroes, awards)
    shares = P["SHARES"]
    snaps = []
    # After the tutorial: start gold, three lesson payouts, the partner lesson (+2000 - price).
    gold0 = 100 + 3 * awards[0]
    if partners:
        gold0 += 2000 - partners[(0, 0)]["upgradeCost"]
        pl.partner_lv[0] = 1
    for k in shares:
        pl.wallet[k] += gold0 * shares[k]
    pl.wallet["hero"] += pl.wallet["skill"]  # nothing to buy on the skill cards yet
    pl.wallet["skill"] = 0.0
    for s in range(n_stages()):
        if s <= TUTORIAL_LAST:
            # A player straight out of the tutorial: the first hero (stage index 4, played
            # from the stage map lesson) or the two merged in the board lesson (index 5, the
            # boss lesson); no partner, no weapon. Replays of the first stages use the same.
            best = 0 if s < TUTORIAL_LAST else 1
            snaps.append(dict(best=best, weapon=None, weapon_lv=[0] * 4, partner_lv=[0] * 4,
                              skill=[0, 1, 0, 0, 0], gun=gun_dps(heroes[best], None), partners=0.0,
                              gun_row=gun_row(heroes[best], None), partner_rows=[]))
        else:
            spend(pl, s, skills, weapons, partners)
            hero = pl.hero()
            w = None
            if weapons and pl.equipped is not None:
                w = weapons[(pl.equipped, pl.weapon_lv[pl.equipped])]
            prows = []
            if partners:
                prows = [partners[(i, pl.partner_lv[i])] for i in range(len(PARTNERS))
                         if pl.partner_lv[i] > 0]
            snaps.append(dict(best=pl.board.best, weapon=pl.equipped,
                              weapon_lv=list(pl.weapon_lv), partner_lv=list(pl.partner_lv),
                              skill=list(pl.skill), gun=gun_dps(hero, w),
                              partners=sum(partner_dps(r) for r in prows),
                              gun_row=gun_row(hero, w),
                              partner_rows=[(partner_dps(r), r["range"]) for r in prows]))
        if s >= 4:
            income = awards[s] * P["PAYOUT"]
            for k in shares:
                pl.wallet[k] += income * shares[k]
            pl.grants += P["REWARD_GRANTS_PER_STAGE"]
            pl.board.gift(P["FREE_HEROES_PER_STAGE"])
    return snaps


SAVE_STAGES = 3   # the modelled player saves up for a buy of at most this many stages' gold


def spend(pl, s, skills, weapons, partners):
    pl.wallet["hero"] = pl.board.spend(pl.wallet["hero"])
    best = pl.board.best
    # Skills: unlock by hero level, then the cheapest raise first.
    if skills:
        for i, sk in enumerate(SKILLS):
            if pl.skill[i] == 0 and best >= sk[3] - 1:
                pl.skill[i] = 1
        while True:
            opts = [(skills[(i, pl.skill[i])]["cost"], i) for i in range(5)
                    if 0 < pl.skill[i] < 20 and pl.skill[i] < best]
            if not opts:
                break
            cost, i = min(opts)
            if pl.wallet["skill"] < cost:
                break
            pl.wallet["skill"] -= cost
            pl.skill[i] += 1
    # Weapons: the tab opens at stage index 10; stage-unlocked ones unlock by themselves; the
    # gold one is bought when affordable; the strongest unlocked weapon is equipped and raised.
    if weapons and s >= 10:
        if pl.weapon_lv[0] == 0:
            pl.weapon_lv[0] = 1
        for w in range(1, 4):
            row = weapons[(w, 0)]
            if pl.weapon_lv[w] == 0 and row["unlockType"] == 3 and s >= row["unlockNum"]:
                pl.weapon_lv[w] = 1
        hero = pl.hero()

        def dps(w, lv):
            return gun_dps(hero, weapons[(w, lv)])

        while True:
            owned = [w for w in range(4) if pl.weapon_lv[w] > 0]
            pl.equipped = max(owned, key=lambda w: dps(w, pl.weapon_lv[w]))
            now = dps(pl.equipped, pl.weapon_lv[pl.equipped])
            opts = []   # (gain per gold, weapon, price): raise a weapon or buy the gold one
            for w in range(4):
                lv = pl.weapon_lv[w]
                if lv == 0 and weapons[(w, 0)]["unlockType"] == 1:
                    price, gain = weapons[(w, 0)]["unlockNum"], dps(w, 1) - now
                elif 0 < lv < WEAPON_TOP[w]:
                    price, gain = weapons[(w, lv)]["cost"], dps(w, lv + 1) - now
                else:
                    continue
                if gain > 0:
                    opts.append((gain / price, w, price))
            horizon = SAVE_STAGES * P["SHARES"]["weapon"] * P["PAYOUT"] * pl.awards[s]
            opts = [o for o in opts if o[2] <= max(pl.wallet["weapon"], horizon)]
            if not opts:
                break
            _, w, price = max(opts)
            if price > pl.wallet["weapon"]:
                break
            pl.wallet["weapon"] -= price
            pl.weapon_lv[w] += 1
    # Partners: gold partners by best damage per gold; the reward partner by grants.
    if partners:
        while True:
            best_pick = None
            for i, pt in enumerate(PARTNERS):
                lv = pl.partner_lv[i]
                if pt[4] != 1 or lv >= 99 or s < PARTNER_PLAN[i]["first"]:
                    continue
                cost = partners[(i, lv)]["upgradeCost"]
                horizon = SAVE_STAGES * P["SHARES"]["partner"] * P["PAYOUT"] * pl.awards[s]
                if cost > max(pl.wallet["partner"], horizon):
                    continue
                gain = partner_dps(partners[(i, lv + 1)]) - partner_dps(partners[(i, lv)])
                v = gain / cost
                if best_pick is None or v > best_pick[0]:
                    best_pick = (v, i, cost)
            if best_pick is None or best_pick[2] > pl.wallet["partner"]:
                break  # save up for the best buy
            pl.wallet["partner"] -= best_pick[2]
            pl.partner_lv[best_pick[1]] += 1
        for i, pt in enumerate(PARTNERS):
            if pt[4] == 2:
                while pl.partner_lv[i] < 99 and pl.grants >= partners[(i, pl.partner_lv[i])]["upgradeCost"]:
                    pl.grants -= partners[(i, pl.partner_lv[i])]["upgradeCost"]
                    pl.partner_lv[i] += 1


# ---------------------------------------------------------------------------------------------
# Weapons
# ---------------------------------------------------------------------------------------------
WEAPON_TOP = [50, 70, 90, 110]
# unlock: (type, number, stage index the first level is expected at, stages per level)
WEAPON_PLAN = [
    # share: weapon attack as a share of the expected hero's attack at level 1 / top level.
    # The rifle's shots carry the hero's bullets; the others carry their own kind of hit.
    dict(unlock=(0, 0), first=10, step=1.0, share=(0.05, 0.35), crit=(0.0, 15.0), inter=(0.2, 0.16)),
    dict(unlock=(3, 15), first=15, step=0.9, share=(0.2, 0.7), crit=(2.0, 18.0), inter=(0.12, 0.1)),
    dict(unlock=(1, None), first=24, step=0.8, share=(0.4, 0.9), crit=(4.0, 22.0), inter=(0.3, 0.22)),
    dict(unlock=(3, 40), first=40, step=0.6, share=(0.6, 1.0), crit=(6.0, 25.0), inter=(0.2, 0.15)),
]
WEAPON_COST_SHARE = 0.36   # a level costs this share of the award of its stage, per stage-step
WEAPON_UNLOCK_AWARDS = 3.0  # gold price of the bought weapon, in awards of its stage


def smooth_level(base_levels, s):
    """The gold-only player's best hero level at stage s, smoothed over nine stages and
    extended past the last stage by one level per 2.2 stages (replays)."""
    last = len(base_levels) - 1
    i = int(round(min(max(s, 0), last)))
    win = base_levels[max(0, i - 4): i + 5]
    h = sum(win) / len(win) + max(0.0, s - last) / 2.2
    return min(h, P["HERO_LEVELS"] - 1)


def smooth_hero(base_levels, s):
    """Attack and bullet factor of that level, continuous in the level."""
    h = smooth_level(base_levels, s)
    bullets = 1.0 + sum(min(1.0, max(0.0, h - t + 0.5)) for t in P["HERO_BULLET_TIERS"])
    attack = P["HERO_ATTACK0"] * P["HERO_ATTACK_GROWTH"] ** h
    return attack, bullet_factor(bullets)


def base_gun_dps(base_levels, s):
    attack, bf = smooth_hero(base_levels, s)
    return attack * bf / 0.2 * P["OVERHEAT"] * P["ACCURACY"]


def build_weapons(heroes, awards, base_levels):
    rows = {}
    for w, plan in enumerate(WEAPON_PLAN):
        name, eng, icon, color, desc, edesc = WEAPONS[w]
        utype, unum = plan["unlock"]
        if utype == 1:
            unum = nice(WEAPON_UNLOCK_AWARDS * award_at(awards, plan["first"]), 2)
        utext, uen = "", ""
        if utype == 3:
            utext, uen = "通过第%d关解锁" % unum, "Clear stage %d to unlock" % unum
        prev_attack = 0
        top = WEAPON_TOP[w]
        for lv in range(1, top + 1):
            t = (lv - 1) / (top - 1)
            s = plan["first"] + (lv - 1) * plan["step"]
            h_attack, h_bf = smooth_hero(base_levels, s)
            inter = round(lerp(plan["inter"][0], plan["inter"][1], t), 3)
            crit = round(lerp(plan["crit"][0], plan["crit"][1], t), 1)
            share = lerp(plan["share"][0], plan["share"][1], t)
            attack = max(int(round(share * h_attack)), prev_attack, 1)
            prev_attack = attack
            cost = 0
            if lv < top:
                cost = nice(WEAPON_COST_SHARE * plan["step"] * award_at(awards, s + plan["step"]), 2)
            rows[(w, lv)] = dict(
                id=0, weaponID=w, level=lv, name=name, engName=eng, icon=icon, color=color,
                cost=cost, attack=attack, critRate=float(crit),
                specialInjury=float(round(0.5 * attack)), attackInter=float(inter),
                describe=desc, engDescribe=edesc, unlockType=utype, unlockText=utext,
                engUnlock=uen, unlockNum=unum)
        # Level 0 (locked): the preview of level 1; the unlock rule matches level 1's.
        r0 = dict(rows[(w, 1)])
        r0["level"] = 0
        r0["cost"] = 0
        rows[(w, 0)] = r0
    ordered = []
    for w in range(4):
        for lv in range(WEAPON_TOP[w] + 1):
            r = rows[(w, lv)]
            r["id"] = len(ordered)
            ordered.append(r)
    return ordered, rows


# ---------------------------------------------------------------------------------------------
# Partners
# ---------------------------------------------------------------------------------------------
PARTNER_PLAN = [  # first: stage of level 1, step: stages per level, share: of the base gun DPS
    dict(first=4, step=0.75, share=(0.08, 0.18), cd=(600, 350), rng=(10, 14),
         bullets=((0, 1), (30, 2), (70, 3)), unlock=1000),
    dict(first=12, step=0.8, share=(0.10, 0.22), cd=(2200, 1400), rng=(9, 12),
         bullets=((0, 1),), unlock=None),
    dict(first=6, step=0.75, share=(0.06, 0.12), cd=(350, 220), rng=(7, 10),
         bullets=((0, 1),), unlock=3),
    dict(first=30, step=0.6, share=(0.12, 0.28), cd=(300, 160), rng=(12, 16),
         bullets=((0, 2), (40, 3), (75, 4)), unlock=None),
]
PARTNER_COST_SHARE = 0.09   # a level costs this share of the award of its stage, per stage-step
PARTNER_UNLOCK_AWARDS = 2.5


def build_partners(heroes, awards, base_levels):
    rows = {}
    for i, plan in enumerate(PARTNER_PLAN):
        name, key, model, kind, currency, dec, dec_en = PARTNERS[i]
        prev = 0
        stats = {}
        for lv in range(1, 100):
            t = (lv - 1) / 98
            s = plan["first"] + (lv - 1) * plan["step"]
            cd = int(round(lerp(plan["cd"][0], plan["cd"][1], t)))  # ms; falls every level
            b = [n for start, n in plan["bullets"] if lv >= start][-1]
            hits = bullet_factor(b) if kind == 1 else PARTNER_HIT[kind]
            target = geo(plan["share"][0], plan["share"][1], t) * base_gun_dps(base_levels, s)
            attack = max(int(round(target * (cd / 1000.0) / (hits * 0.8))), prev, 1)
            prev = attack
            stats[lv] = (attack, cd, b, int(round(lerp(plan["rng"][0], plan["rng"][1], t))), s)
        stats[0] = stats[1]
        for lv in range(100):
            attack, cd, b, rng, s = stats[lv]
            if lv == 99:
                cost = 0
            elif currency == 2:
                cost = plan["unlock"] if lv == 0 else 1 + lv // 10
            elif lv == 0:
                cost = plan["unlock"] or nice(PARTNER_UNLOCK_AWARDS * award_at(awards, plan["first"]), 2)
            else:
                cost = nice(PARTNER_COST_SHARE * plan["step"] * award_at(awards, s + plan["step"]), 2)
            rows[(i, lv)] = dict(
                id=i, partnerName=name, level=lv, starNum=min(5, 1 + lv // 20), modelNum=model,
                avatar=model, attack=attack, bulletNum=b, coolDown=cd, attackType=kind,
                range=rng, currencyType=currency, upgradeCost=cost, partnerNameEng=key,
                dec=dec, decEng=dec_en)
    ordered = [rows[(i, lv)] for i in range(len(PARTNERS)) for lv in range(100)]
    return ordered, rows


# ---------------------------------------------------------------------------------------------
# Skills
# ---------------------------------------------------------------------------------------------
# Per skill: fields shown on the card (constant set over all levels) and their level-1 and
# level-20 values. Damage is in units of the average zombie (or of the hero's attack for the
# backup squad) at the stage where that skill level is expected.
SKILL_PLAN = [
    dict(coolDown=(20, 12), duration=(5, 8), rage=(30, 22), RidiculeRage=(5, 9),
         explosionRange=(4, 7), dmg=("zombie", 1.6, 2.4)),
    dict(coolDown=(18, 10), duration=(6, 12), rage=(20, 14), dmg=("hero", 0.25, 0.35),
         friendBullteNum=(1, 3)),
    dict(coolDown=(15, 8), rage=(25, 15), pushRage=(8, 14)),
    dict(coolDown=(22, 14), frequency=(4, 14), rage=(35, 25), explosionRange=(3, 6),
         dmg=("zombie", 1.0, 1.5)),
    dict(coolDown=(25, 15), duration=(5, 10), rage=(30, 20), DownRate=(0.3, 0.65)),
]
SKILL_COST_AWARDS = 0.35    # a raise costs this share of the award of the stage it is expected at


def build_skills(heroes, base_levels, costs, stage_rows, snaps):
    rows = []
    for sid, plan in enumerate(SKILL_PLAN):
        name, eng, icon, unlock, des, des_en = SKILLS[sid]
        for lv in range(21):
            eff = max(1, lv)
            t = (eff - 1) / 19
            # stage where the best hero first allows this level (level <= best hero index)
            s = first_stage_at(base_levels, max(eff, unlock - 1))
            row = dict(id=sid, name=name, nameEng=eng, level=lv, icon=icon, unLock=str(unlock),
                       avatar=sid, cost=costs[(sid, lv)]["cost"], coolDown=0.0, duration=0.0, frequency=0, rage=0.0,
                       attackRate=0.0, DownRate=0.0, pushRage=0.0, RidiculeRage=0,
                       explosionRange=0, des=des, desEng=des_en, friendBullteNum=0)
            for f in ("coolDown", "duration", "rage", "pushRage", "DownRate"):
                if f in plan:
                    a, b = plan[f]
                    # energy costs are whole (the button prints them), rates in hundredths
                    digits = {"rage": 0, "DownRate": 2}.get(f, 1)
                    row[f] = float(round(lerp(a, b, t), digits))
            for f in ("frequency", "RidiculeRage", "explosionRange", "friendBullteNum"):
                if f in plan:
                    a, b = plan[f]
                    row[f] = int(round(lerp(a, b, t)))
            if "dmg" in plan:
                unit, a, b = plan["dmg"]
                si = min(int(s), n_stages() - 1)
                if unit == "zombie":
                    win = stage_rows[max(0, si - 4): si + 5]
                    base = sum(r["enemyHp"] / r["enemyNum"] for r in win) / len(win)
                else:
                    win = snaps[max(0, si - 4): si + 5]
                    base = sum(heroes[x["best"]]["attack"] for x in win) / len(win)
                row["attackRate"] = float(max(1, int(round(lerp(a, b, t) * base))))
            rows.append(row)
    # damage never falls with the level
    for sid in range(5):
        for lv in range(1, 21):
            r, p = rows[sid * 21 + lv], rows[sid * 21 + lv - 1]
            if r["attackRate"] and r["attackRate"] < p["attackRate"]:
                r["attackRate"] = p["attackRate"]
    return rows


def skill_costs(awards, base_levels):
    """Gold to raise each skill level (damage comes later, from the stages)."""
    rows = {}
    for sid in range(5):
        unlock = SKILLS[sid][3]
        prev = 0
        for lv in range(21):
            s_next = first_stage_at(base_levels, max(max(1, lv) + 1, unlock - 1))
            c = nice(SKILL_COST_AWARDS * award_at(awards, s_next), 2) if lv < 20 else 0
            if lv >= 2 and c and c <= prev:
                c = nice(prev * 1.08, 2)
            prev = c
            rows[(sid, lv)] = dict(cost=c)
    return rows


# ---------------------------------------------------------------------------------------------
# Stages and enemies
# ---------------------------------------------------------------------------------------------
BOSS_ROTATION = [1001, 1002, 1003]


def boss_stages():
    """Stage index -> boss kind. Two per chapter (middle and end); in the first chapter the
    middle boss is the spider at index 5, where the boss lesson of the tutorial runs."""
    out = {}
    j = 0
    for c in range(P["CHAPTERS"]):
        for k in ((6, 10) if c == 0 else (5, 10)):
            out[c * 10 + k - 1] = BOSS_ROTATION[j % 3]
            j += 1
    return out


def specials_for(c, k):
    """Special groups of chapter c (1-based), stage k (1..10): [(id, appear %, hp in zombies)].
    101: nine zombies; 102: a horde of fourteen (with a warning); 103: an elite; 104: a tank that
    cannot be pushed back. Groups 101/102 are sized per member, 103/104 as one enemy."""
    table = {
        1: [], 2: [(101, 50)], 3: [(101, 40)], 4: [(103, 60)] if c >= 2 else [(101, 55)],
        5: [(101, 30)] if c >= 3 else [], 6: [(102, 45)] if c >= 2 else [],
        7: [(101, 30), (103, 70)] if c >= 2 else [(101, 50)],
        8: [(104, 50)] if c >= 3 else [(101, 40)],
        9: [(102, 35), (101, 70)] if c >= 2 else [(101, 30), (101, 65)],
        10: [(102, 40)] if c >= 2 else [(101, 40)],
    }
    return table[k]


SPECIAL_SIZE = {101: 0.6, 102: 0.35, 103: 4.0, 104: 4.0}  # member hp in average zombies


def wave_split(num, waves, rnd, min_num=2):
    e = [num // waves] * waves
    for _ in range(num - waves * (num // waves)):
        e[rnd.randrange(waves)] += 1
    if waves >= 2:
        for i in range(waves // 2):
            while True:
                a = rnd.randrange(0, waves - i)
                if a <= e[i] - min_num:
                    break
            e[i] -= a
            e[waves - 1 - i] += a
    return e


MIN_HP_FRAC = 0.25   # minHp as a share of the average; keeps every draw's range non-empty


def stage_power(snaps, s):
    """Damage per second a stage is built for: the modelled player's gun and partners,
    averaged (geometrically) over the stages around it so that one lucky merge or a new
    bullet tier does not make a single stage spike; right after the tutorial it starts from
    the tutorial hero and reaches the modelled player over five stages."""
    raw = [x["gun"] + x["partners"] for x in snaps]
    if s <= TUTORIAL_LAST:
        return raw[s]
    lo, hi = max(TUTORIAL_LAST + 1, s - 4), min(len(raw) - 1, s + 2)
    p = math.exp(sum(math.log(raw[i]) for i in range(lo, hi + 1)) / (hi - lo + 1))
    u = min(1.0, (s - TUTORIAL_LAST) / 5.0)
    return raw[TUTORIAL_LAST] ** (1 - u) * p ** u


def stage_layout(s, awards):
    """Everything of stage index s but its hit points."""
    bosses = boss_stages()
    c, k = s // 10 + 1, s % 10 + 1
    t = s / (n_stages() - 1)
    num = 14 + int(round(0.55 * s))     # zombies: 14 at stage 1, 57 at stage 80
    waves = 4 + s // 13                  # waves: 4 .. 10
    boss = bosses.get(s, 0)
    if boss:  # boss stages bring fewer zombies; the boss makes up for them
        num = int(num * 0.85)
    specials = specials_for(c, k)
    cn, en = CHAPTER_NAMES[c - 1]
    kind = "stageBoss" if boss else ("stageElite" if specials else "stageNormal")
    return dict(
        id=s + 1, stageName="%s %d-%d" % (cn, c, k), stageNameEng="%s %d-%d" % (en, c, k),
        stageMap=SCENES[(c - 1) // 2], chapterId="chapter%d" % c, stagePic=kind,
        enemyId=1, enemyHp=0, enemyNum=num, enemyWave=waves, minHp=0,
        enemyAppear=float(int(round(lerp(3000, 5400, t) / 100.0)) * 100), flashAppear=0.0,
        specialId=[g for g, _ in specials], specialAppear=[a for _, a in specials],
        specialHp=[0] * len(specials), bossId=boss,
        bossAppear=(65 if k == 10 else 50) if boss else 0, bossHp=0,
        awardsSum=awards[s], awardsRate=1.0, backGroundNum=(c - 1) // 2, bornEffect="僵尸爬出土")


def with_hp(row, avg):
    """The stage with average zombie hit points `avg` (specials and boss sized from it)."""
    r = dict(row)
    num = r["enemyNum"]
    r["enemyHp"] = max(1, int(round(avg))) * num
    r["minHp"] = max(1, int(MIN_HP_FRAC * (r["enemyHp"] // num)))
    r["specialHp"] = [int(round(max(1.0, SPECIAL_SIZE[g] * avg) * (9 if g in (101, 102) else 1)))
                      for g in r["specialId"]]
    if r["bossId"]:
        size = P["BOSS_SIZE"][r["bossId"]] * (P["CHAPTER_BOSS"] if r["id"] % 10 == 0 else 1.0)
        r["bossHp"] = nice(size * avg, 2)
    return r


def demand(s):
    """Share of the modelled player's damage with which stage s can still just be won."""
    k = s % 10
    return (lerp(P["DEMAND"][0], P["DEMAND"][1], s / (n_stages() - 1))
            + P["CHAPTER_RAMP"] * (k / 9.0 - 0.5))


def margin(s):
    """How much tougher than the gold-only player's just-won stage s is built (1 up to MARGIN)."""
    first, top = P["MARGIN"]
    return 1.0 if s < first else lerp(1.0, top, (s - first) / (n_stages() - 1 - first))


def build_stages(awards, snaps):
    enemies = build_enemies()
    rows = []
    for s in range(n_stages()):
        row = stage_layout(s, awards)
        # demand, scaled so that the stage follows the smoothed power curve
        # (never above DEMAND_CAP: the modelled player must win every stage without skills)
        q = min(P["DEMAND_CAP"],
                demand(s) * stage_power(snaps, s) / (snaps[s]["gun"] + snaps[s]["partners"]))
        # Largest average zombie hit points at which the player, at share q of its damage,
        # wins every simulated seed (bisection on a log scale).
        dps = snaps[s]["gun"] + snaps[s]["partners"]

        def wins(avg):
            # at share q, and also at full damage: a stronger player kills faster and so
            # releases the groups and the boss earlier, on top of more of the waves
            st = with_hp(row, avg)
            return all(sim_stage(st, snaps[s], enemies, p)[0] for p in sorted({q, 1.0}))

        guess = rows[-1]["enemyHp"] / rows[-1]["enemyNum"] if rows else dps
        lo, hi = guess / 2.5, guess * 2.5
        while not wins(lo):
            hi, lo = lo, lo / 2.5
            if lo < 1.0:
                raise SystemExit("stage %d cannot be won even with tiny zombies" % (s + 1))
        while wins(hi):
            lo, hi = hi, hi * 2.5
        for _ in range(7):
            mid = math.sqrt(lo * hi)
            if wins(mid):
                lo = mid
            else:
                hi = mid
        # a floor keeps the first stages from being a stroll, as long as the full-damage
        # player still wins them comfortably
        floor = P["MIN_ZOMBIE_HP"][0] + P["MIN_ZOMBIE_HP"][1] * s
        if floor > lo:
            won, closest, _ = sim_stage(with_hp(row, floor), snaps[s], enemies, 1.0)
            if won and closest >= 5.0:
                lo = floor
        rows.append(with_hp(row, lo * margin(s)))
    # The simulation is noisy from stage to stage; a stage that came out much softer than its
    # neighbours (in zombie hit points) is evened out toward them. Stages that came out lower
    # stay lower: they carry a boss or groups that the waves must make room for.
    avgs = [r["enemyHp"] / r["enemyNum"] for r in rows]
    for s, r in enumerate(rows):
        win = avgs[max(0, s - 4): s + 5]
        trend = math.exp(sum(math.log(a) for a in win) / len(win))
        if avgs[s] > 1.12 * trend:
            rows[s] = with_hp(stage_layout(s, awards), 1.12 * trend)
    return rows


def build_enemies():
    def row(i, etype, model, speed, skill, trigger, para):
        return dict(id=i, enemyType=etype, enemyModel=model, moveSpeed=speed, skillId=skill,
                    triggerSkill=trigger, skillPara=para)
    return [
        row(1, 1, [1], 2, 0, [], []),          # ordinary zombie ("enemy")
        row(2, 1, [2], 2, 0, [], []),          # "enemy_2"
        row(3, 1, [3], 2, 0, [], []),          # "enemy_3"
        row(1001, 3, [1001], 2, 1, [30, 70], []),   # spider: calls little spiders
        row(1002, 3, [1002], 1, 2, [30, 70], []),   # fat zombie: green scene effect
        row(1003, 3, [1003], 1, 3, [30, 70], []),   # King Kong: missile
        # little spider; its skill 4 does nothing and [100, 100] keeps it from pausing.
        # This row (index 6) also holds the summoning numbers: 3 spiders, 6 % of the boss each.
        row(1004, 4, [1004], 2, 4, [100, 100], [3, 6]),
        row(101, 2, [1, 2, 3], 2, 0, [], []),  # pack of nine
        row(102, 2, [1, 2, 3], 2, 0, [], []),  # horde of fourteen
        row(103, 2, [103], 2, 0, [], []),      # elite
        row(104, 2, [104], 2, 0, [], []),      # tank
    ]


# ---------------------------------------------------------------------------------------------
# Equipment, shop, suffixes
# ---------------------------------------------------------------------------------------------


def build_equips():
    rows = []
    for e, (cn, en) in enumerate(EQUIPS):
        for lv in range(1, 6):
            rows.append(dict(
                id=len(rows), name=cn, level=lv, cost=nice(2000 * 3 ** (lv - 1), 2),
                quality=min(3, (lv - 1) // 2 + (1 if e == 3 else 0)),
                attack=(5 * lv if e == 0 else 0), shootSpeed=(2 * lv if e == 2 else 0),
                specialInjury=float(3 * lv if e == 1 else 0), critRate=float(lv if e == 2 else 0),
                energyRecovery=float(0.05 * lv if e == 3 else 0),
                moneyRate=float(round(0.02 * lv, 2) if e == 1 else 0),
                equipId=e, engName=en, equipIcon="equip%d" % e))
    return rows


def build_numstrs():
    # gold is a 64-bit real: up to ~1.8e308, i.e. 309 digits -> 102 groups beyond the first
    names = ["", "K", "M", "B", "T"]
    letters = "abcdefghijklmnopqrstuvwxyz"
    i = 0
    while len(names) < 103:
        names.append(letters[i // 26] + letters[i % 26])
        i += 1
    return [dict(numLength=3 * k, numString=n) for k, n in enumerate(names)]


# ---------------------------------------------------------------------------------------------
# Text table
# ---------------------------------------------------------------------------------------------


def build_texts(stages, weapons):
    pairs = []
    pairs += GAME_TEXTS
    pairs += LAYOUT_TEXTS
    for s in SKILLS:
        pairs += [(s[0], s[1]), (s[4], s[5])]
    for p in PARTNERS:
        pairs += [(p[0], p[1]), (p[5], p[6])]
    seen_w = set()
    for r in weapons:
        for cn, en in ((r["name"], r["engName"]), (r["describe"], r["engDescribe"]),
                       (r["unlockText"], r["engUnlock"])):
            if cn and cn not in seen_w:
                seen_w.add(cn)
                pairs.append((cn, en))
    pairs += EQUIPS
    for r in SHOP_ROWS:
        pairs += [(r["name"], r["nameEng"]), (r["des"], SHOP_DES_EN[r["des"]])]
    pairs += HERO_RANKS
    pairs += CHAPTER_NAMES
    for r in stages:
        pairs.append((r["stageName"], r["stageNameEng"]))
    pairs += SAVE_TEXTS
    out, seen = [], set()
    for cn, en in pairs:
        if cn in seen:
            continue
        seen.add(cn)
        out.append(dict(CN=cn, EN=en))
    return out


# ---------------------------------------------------------------------------------------------
# Build everything
# ---------------------------------------------------------------------------------------------


def build():
    heroes = build_heroes()
    awards = build_awards()
    base = play(heroes, awards)                     # hero levels of the gold-only player
    base_levels = [x["best"] for x in base]
    weapons, wmap = build_weapons(heroes, awards, base_levels)
    partners, pmap = build_partners(heroes, awards, base_levels)
    costs = skill_costs(awards, base_levels)
    snaps = play(heroes, awards, costs, wmap, pmap)
    assert [x["best"] for x in snaps] == base_levels  # hero gold is its own share
    stages = build_stages(awards, snaps)
    skills = build_skills(heroes, base_levels, costs, stages, snaps)
    tables = {
        "Hero": ("heroArray", heroes),
        "TranslationTable": ("translationArray", build_texts(stages, weapons)),
        "Partners": ("partnerArray", partners),
        "Stages": ("stageArray", stages),
        "Enemys": ("enemyArray", build_enemies()),
        "Shops": ("shopArray", [dict(r) for r in SHOP_ROWS]),
        "Skills": ("skillArray", skills),
        "Equips": ("euipArray", build_equips()),
        "Weapons": ("weapArray", weapons),
        "Numstrs": ("numStrArray", build_numstrs()),
    }
    return tables, dict(heroes=heroes, awards=awards, snaps=snaps, stages=stages,
                        weapons=wmap, partners=pmap, skills=skills)


def dump(field, rows):
    body = ",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows)
    return '{"%s": [\n%s\n]}\n' % (field, body)


# ---------------------------------------------------------------------------------------------
# Battle simulation: a stage as the spawner builds it, zombies walking in, the hero's gun with
# the overheat gauge and a sensible trigger finger, the partners. No skills, no revive, no
# bomb, no knock-back: those are the player's margin.
# ---------------------------------------------------------------------------------------------
SIM_DT = 1.0 / 20
WALK = 1.5            # zombie speed, units per second
REACH = 1.2           # distance at which a zombie touches the hero
RING = 13.0           # spawn ring radius
GUN_RANGE = 20.0      # the hero's target sphere
FIRST_PRESS = 1.0     # seconds after the first wave before the joystick takes presses


class Foe:
    __slots__ = ("x", "z", "hp", "speed", "ready", "counted", "boss", "skill", "thresholds",
                 "total", "pause")

    def __init__(self, x, z, hp, speed, ready, counted=True, boss=0):
        self.x, self.z, self.hp, self.speed, self.ready = x, z, hp, speed, ready
        self.counted, self.boss = counted, boss
        self.skill, self.thresholds, self.total, self.pause = 0, [], hp, 0.0


def ring_point(rnd, wide=True):
    a = math.radians(rnd.randrange(360))
    if wide and rnd.randrange(10) >= 8:
        rx = rz = RING + 5
    else:
        rx, rz = RING + rnd.uniform(0, 2), RING + rnd.uniform(0, 2)
    return math.cos(a) * rx, math.sin(a) * rz


def hp_list(rnd, total, num, min_hp):
    rem, out = total, []
    for i in range(num):
        if i < num - 1:
            hi = 2 * (rem // num)
            v = rnd.randrange(min_hp, hi) if hi > min_hp else min_hp
            rem -= v
        else:
            v = rem
        out.append(v)
    return out


def simulate(stage, snap, enemies, seed, power=1.0):
    """Plays one stage. Returns (won, closest approach of a zombie, seconds)."""
    rnd = random.Random(seed)
    gun = snap["gun_row"]
    shot, inter0 = gun["shot"] * power, gun["inter"]
    partners = [[dps * power, rng, 0.0] for dps, rng in snap["partner_rows"]]
    waves = wave_split(stage["enemyNum"], stage["enemyWave"], rnd)
    hps = hp_list(rnd, stage["enemyHp"], stage["enemyNum"], stage["minHp"])
    gap = stage["enemyAppear"] / 1000.0
    boss_row = {e["id"]: e for e in enemies if e["skillId"]}
    spider = enemies[6]["skillPara"]
    specials = list(zip(stage["specialId"], stage["specialAppear"], stage["specialHp"]))
    pending = [a for _, a, _ in specials]
    total = stage["enemyNum"] + sum(1 for g, _, _ in specials if g in (103, 104)) + (1 if stage["bossId"] else 0)
    group_left = sum(9 if g == 101 else 14 for g, _, _ in specials if g in (101, 102))
    boss_state = 1 if stage["bossId"] else 0
    foes, later = [], []     # later: (time, callable)
    dead = 0
    percent = 0
    t = 0.0
    wave, in_wave, placed, count, single = 0, 0, 0, 100.0, 0.0
    gauge, hot_wait, cooling, slow = 0.0, 0.0, False, []
    target, next_shot = None, 0.0
    stun_until = -1.0
    closest = 99.0

    def add_boss():
        e = boss_row[stage["bossId"]]
        x, z = ring_point(rnd, wide=False)
        f = Foe(x, z, stage["bossHp"], e["moveSpeed"], t + 1.5, boss=stage["bossId"])
        f.skill = e["skillId"]
        f.thresholds = [int((100 - p) * 0.01 * f.hp) for p in e["triggerSkill"]]
        foes.append(f)

    while t < 600:
        # spawner
        count += SIM_DT
        if count > gap and wave < len(waves):
            single += SIM_DT
            if single > 0.1 and placed < stage["enemyNum"]:
                single = 0.0
                x, z = ring_point(rnd)
                foes.append(Foe(x, z, hps[in_wave], WALK, t + 0.75))
                in_wave += 1
                placed += 1
                if in_wave >= waves[wave]:
                    count, wave, in_wave = 0.0, wave + 1, 0
        # releases by kill share
        p = dead * 100 // total
        if p != percent:
            percent = p
            for i, (g, a, hp) in enumerate(specials):
                if 0 < pending[i] < percent:
                    pending[i] = -1
                    if g in (101, 102):
                        n, each = (9 if g == 101 else 14), hp // 9
                        x0, z0 = ring_point(rnd, wide=False)
                        for j in range(n):
                            if g == 101:   # a pack around one point of the ring
                                x, z = x0 + rnd.uniform(-1.5, 1.5), z0 + rnd.uniform(-1.5, 1.5)
                            else:          # a horde all around the hero
                                a2 = 2 * math.pi * j / n
                                x, z = math.cos(a2) * (RING + 1), math.sin(a2) * (RING + 1)
                            later.append((t + 1.0, ("group", x, z, each)))
                    else:
                        x, z = ring_point(rnd, wide=False)
                        foes.append(Foe(x, z, hp, WALK, t + 0.75))
            if boss_state == 1 and percent > stage["bossAppear"]:
                boss_state = 2
                later.append((t + 1.0, ("boss",)))
        for item in ([x for x in later if x[0] <= t] if later else ()):
            later.remove(item)
            if item[1][0] == "boss":
                add_boss()
            else:
                _, x, z, each = item[1]
                foes.append(Foe(x, z, each, WALK, t + 0.75, counted=False))
        # movement and defeat; hittable zombies in range, nearest first
        live = []
        for f in foes:
            d = math.hypot(f.x, f.z)
            if t >= f.ready and t >= f.pause:
                step = f.speed * SIM_DT
                if d - step <= REACH:
                    return False, 0.0, t
                f.x -= f.x / d * step
                f.z -= f.z / d * step
                d -= step
                if d <= GUN_RANGE:
                    live.append((d, f))
            if d < closest:
                closest = d
        live.sort(key=lambda x: x[0])
        # the hero: holds fire while a target exists, lets the gauge cool when it runs hot
        # unless a zombie is close
        if target is not None and (target.hp <= 0 or t < target.pause or target not in foes):
            target = None
        if target is None and live:
            target = live[0][1]
        danger = bool(live) and live[0][0] < 5.0
        if gauge >= 92:
            cooling = True
        if gauge <= 60:
            cooling = False
        firing = target is not None and t >= FIRST_PRESS and (not cooling or danger)
        if firing:
            rate = 12.0 if gauge <= 70 else (6.0 if gauge <= 90 else 3.0)
            gauge += rate * SIM_DT
            if gauge > 100:
                gauge, hot_wait = 100.0, 2.0
            inter = inter0 * (3 if gauge >= 100 else 1) * (1.5 if any(a <= t < b for a, b in slow) else 1)
            next_shot -= SIM_DT
            while next_shot <= 0 and target.hp > 0:
                next_shot += inter
                target.hp -= shot + (gun["boss_extra"] if target.boss else 0)
        else:
            next_shot = min(max(next_shot, 0.0), 0.1)
            if hot_wait > 0:
                hot_wait -= SIM_DT
            elif gauge > 0:
                rate = 15.0 if gauge <= 70 else (7.5 if gauge <= 90 else 3.75)
                gauge = max(0.0, gauge - rate * SIM_DT)
        # partners take the nearest zombie in their range
        if t >= stun_until and live:
            for dps, rng, _ in partners:
                for d, f in live:
                    if d > rng:
                        break
                    if f.hp > 0:
                        f.hp -= dps * SIM_DT
                        break
        # boss skills, deaths
        for f in list(foes):
            if f.boss and f.skill and f.hp > 0 and f.thresholds and f.hp <= f.thresholds[0]:
                f.thresholds.pop(0)
                f.pause = t + (2.6 if f.boss == 1003 else 1.1)
                if f.skill == 1:
                    n, pct = spider
                    for j in range(n):
                        a = math.radians(rnd.randrange(360))
                        foes.append(Foe(f.x + 3 * math.cos(a), f.z + 3 * math.sin(a),
                                        int(f.total * pct * 0.01), 2.0, t + 1.5))
                    total += n
                elif f.skill == 3:
                    slow.append((t + 1.4, t + 6.4))
                    stun_until = t + 6.4
            if f.hp <= 0:
                foes.remove(f)
                if f.counted:
                    dead += 1
                else:
                    group_left -= 1
        if dead >= total and group_left <= 0 and not later:
            return True, closest, t
        t += SIM_DT
    return False, closest, t


def sim_stage(stage, snap, enemies, power=1.0, seeds=4):
    res = [simulate(stage, snap, enemies, SIM_SEED + k * 7919 + stage["id"], power) for k in range(seeds)]
    return all(r[0] for r in res), min(r[1] for r in res), max(r[2] for r in res)


SIM_SEED = 1234


# ---------------------------------------------------------------------------------------------
# Checks
# ---------------------------------------------------------------------------------------------
I, R, T, L = "int", "real", "text", "list"
SCHEMA = {
    "Hero": ("heroArray", [("id", I), ("roleName", T), ("level", I), ("attack", I),
                           ("bulletNum", I), ("coolDown", I), ("purchaseLevel", I),
                           ("price", R), ("model", T), ("avatar", T), ("attackType", I)]),
    "TranslationTable": ("translationArray", [("CN", T), ("EN", T)]),
    "Partners": ("partnerArray", [("id", I), ("partnerName", T), ("level", I), ("starNum", I),
                                  ("modelNum", T), ("avatar", T), ("attack", I),
                                  ("bulletNum", I), ("coolDown", I), ("attackType", I),
                                  ("range", I), ("currencyType", I), ("upgradeCost", I),
                                  ("partnerNameEng", T), ("dec", T), ("decEng", T)]),
    "Stages": ("stageArray", [("id", I), ("stageName", T), ("stageNameEng", T),
                              ("stageMap", T), ("chapterId", T), ("stagePic", T),
                              ("enemyId", I), ("enemyHp", I), ("enemyNum", I),
                              ("enemyWave", I), ("minHp", I), ("enemyAppear", R),
                              ("flashAppear", R), ("specialId", L), ("specialAppear", L),
                              ("specialHp", L), ("bossId", I), ("bossAppear", I),
                              ("bossHp", I), ("awardsSum", I), ("awardsRate", R),
                              ("backGroundNum", I), ("bornEffect", T)]),
    "Enemys": ("enemyArray", [("id", I), ("enemyType", I), ("enemyModel", L),
                              ("moveSpeed", I), ("skillId", I), ("triggerSkill", L),
                              ("skillPara", L)]),
    "Shops": ("shopArray", [("id", I), ("name", T), ("nameEng", T), ("type", I), ("des", T),
                            ("asset", T), ("position", I), ("itemId", I), ("num", I),
                            ("priceType", I), ("price", R), ("purchaseLimit", I)]),
    "Skills": ("skillArray", [("id", I), ("name", T), ("nameEng", T), ("level", I),
                              ("icon", T), ("unLock", T), ("avatar", I), ("cost", I),
                              ("coolDown", R), ("duration", R), ("frequency", I), ("rage", R),
                              ("attackRate", R), ("DownRate", R), ("pushRage", R),
                              ("RidiculeRage", I), ("explosionRange", I), ("des", T),
                              ("desEng", T), ("friendBullteNum", I)]),
    "Equips": ("euipArray", [("id", I), ("name", T), ("level", I), ("cost", I),
                             ("quality", I), ("attack", I), ("shootSpeed", I),
                             ("specialInjury", R), ("critRate", R), ("energyRecovery", R),
                             ("moneyRate", R), ("equipId", I), ("engName", T),
                             ("equipIcon", T)]),
    "Weapons": ("weapArray", [("id", I), ("weaponID", I), ("level", I), ("name", T),
                              ("engName", T), ("icon", T), ("color", I), ("cost", I),
                              ("attack", I), ("critRate", R), ("specialInjury", R),
                              ("attackInter", R), ("describe", T), ("engDescribe", T),
                              ("unlockType", I), ("unlockText", T), ("engUnlock", T),
                              ("unlockNum", I)]),
    "Numstrs": ("numStrArray", [("numLength", I), ("numString", T)]),
}
INT32 = (-2 ** 31, 2 ** 31 - 1)


class Checker:
    def __init__(self):
        self.errors = []

    def fail(self, msg):
        self.errors.append(msg)

    def ok(self, cond, msg):
        if not cond:
            self.fail(msg)
        return cond


def has_cjk(s):
    return any("\u4e00" <= ch <= "\u9fff" for ch in s)


def check_types(ck, name, doc):
    field, cols = SCHEMA[name]
    if not ck.ok(isinstance(doc, dict) and list(doc) == [field],
                 "%s: the container must have exactly the one member %s" % (name, field)):
        return []
    rows = doc[field]
    if not ck.ok(isinstance(rows, list) and rows, "%s.%s: must be a non-empty array" % (name, field)):
        return []
    want = [c for c, _ in cols]
    for i, r in enumerate(rows):
        where = "%s.%s[%d]" % (name, field, i)
        if not ck.ok(isinstance(r, dict) and list(r) == want,
                     "%s: members must be exactly %s" % (where, want)):
            continue
        for c, t in cols:
            v = r[c]
            if t == I:
                ck.ok(type(v) is int and INT32[0] <= v <= INT32[1], "%s.%s: not a 32-bit integer" % (where, c))
            elif t == R:
                ck.ok(type(v) is float and math.isfinite(v), "%s.%s: not a real" % (where, c))
            elif t == T:
                ck.ok(type(v) is str, "%s.%s: not a text" % (where, c))
            elif t == L:
                ck.ok(type(v) is list and all(type(x) is int and INT32[0] <= x <= INT32[1] for x in v),
                      "%s.%s: not a list of 32-bit integers" % (where, c))
    return rows


def worst_draw_ok(hp, num, min_hp):
    """Every draw of the hit-point share-out has a non-empty range, even when each draw takes
    the largest value it may (which leaves the least for the later draws)."""
    rem = hp
    for _ in range(num - 1):
        hi = 2 * (rem // num)
        if hi <= min_hp:
            return False
        rem -= hi - 1
    return True


def check(tables_on_disk):
    ck = Checker()
    t = {n: check_types(ck, n, d) for n, d in tables_on_disk.items()}
    if ck.errors:
        return ck.errors
    heroes, stages, skills = t["Hero"], t["Stages"], t["Skills"]
    partners, weapons, enemies = t["Partners"], t["Weapons"], t["Enemys"]
    shops, numstrs, texts = t["Shops"], t["Numstrs"], t["TranslationTable"]

    # heroes: one row per level index, shown numbers = index + 1, prices rise
    for i, h in enumerate(heroes):
        ck.ok(h["id"] == i + 1 and h["level"] == i + 1, "Hero[%d]: id/level must be %d" % (i, i + 1))
        ck.ok(h["bulletNum"] >= 1 and h["coolDown"] > 0 and h["attack"] > 0, "Hero[%d]: stats" % i)
        ck.ok(1 <= h["attackType"] <= 4, "Hero[%d]: attackType 1..4" % i)
        ck.ok(h["model"] == "hero%d" % (i + 1), "Hero[%d]: model must be hero%d" % (i, i + 1))
        if i:
            p = heroes[i - 1]
            ck.ok(h["attack"] > p["attack"] and h["price"] > p["price"], "Hero[%d]: attack and price must rise" % i)
    # Deleting a merged hero refunds its table price. Two bought heroes of level L merge into
    # L + 1, or (one merge in five, through the upgrade offer) into L + 2 or L + 3; from level 3
    # on the expected refund must stay below the two purchases. Below level 3 the purchase
    # counter's rising price ends any gain after a few purchases.
    pr = [h["price"] for h in heroes]
    for lv in range(3, len(pr) - 3):
        ck.ok(0.8 * pr[lv + 1] + 0.1 * (pr[lv + 2] + pr[lv + 3]) <= 2 * pr[lv],
              "Hero[%d]: price step too steep (buy, merge and delete would earn gold)" % lv)

    # skills: 21 rows per skill in id order; level 0 carries the card data; shown set constant
    ck.ok(len(skills) == 5 * 21, "Skills: need 105 rows, have %d" % len(skills))
    shown = ("coolDown", "duration", "frequency", "rage", "attackRate", "DownRate", "pushRage",
             "RidiculeRage", "explosionRange")
    for i, r in enumerate(skills):
        sid, lv = divmod(i, 21)
        ck.ok(r["id"] == sid and r["level"] == lv, "Skills[%d]: must be skill %d level %d" % (i, sid, lv))
        ck.ok(r["unLock"].isdigit() and int(r["unLock"]) >= 1, "Skills[%d].unLock: text holding an integer >= 1" % i)
        ck.ok(r["icon"] and r["name"] and r["nameEng"], "Skills[%d]: card data" % i)
        base = skills[sid * 21]
        ck.ok([bool(r[f]) for f in shown] == [bool(base[f]) for f in shown],
              "Skills[%d]: the set of non-zero shown fields must match level 0" % i)
        ck.ok(r["attackRate"] == int(r["attackRate"]), "Skills[%d].attackRate: whole number (names carry it)" % i)
        ck.ok(r["rage"] > 0 and r["coolDown"] > 0, "Skills[%d]: rage and coolDown > 0" % i)
        ck.ok(lv == 20 or r["cost"] > 0, "Skills[%d].cost: > 0 below the top level" % i)
        if sid in (0, 1, 4):
            ck.ok(r["duration"] > 1.41, "Skills[%d].duration: must exceed 1.41 s" % i)
    ck.ok(skills[1 * 21]["friendBullteNum"] >= 1 and skills[2 * 21]["pushRage"] > 0,
          "Skills: level-0 rows of the backup squad and the sonic wave are used before unlock")

    # enemies: bosses and the little spider with a skill; row 6 holds two summoning numbers
    for eid in (1001, 1002, 1003, 1004):
        ok = [e for e in enemies if e["id"] == eid and e["skillId"] != 0]
        if ck.ok(ok, "Enemys: no row for %d with a non-zero skillId" % eid):
            e = ok[0]
            ck.ok(len(e["triggerSkill"]) == 2 and e["moveSpeed"] > 0, "Enemys: %d needs two triggers and a speed" % eid)
    ck.ok(len(enemies) > 6 and len(enemies[6]["skillPara"]) == 2 and enemies[6]["skillPara"][0] >= 1
          and enemies[6]["skillPara"][1] >= 1, "Enemys[6].skillPara: two positive summoning numbers")
    ck.ok([e["skillId"] for e in enemies if e["id"] == 1004][0] not in (1, 2, 3),
          "Enemys: the little spider must not summon, green the screen or fire a missile")

    # stages
    ck.ok(len(stages) >= 60 and len(stages) % 10 == 0, "Stages: at least six full chapters of ten")
    boss5 = stages[5]["bossId"] == 1001 if len(stages) > 5 else False
    ck.ok(boss5, "Stages[5]: the boss lesson needs the spider boss at stage index 5")
    ck.ok(stages[0]["awardsSum"] == stages[1]["awardsSum"] == stages[2]["awardsSum"],
          "Stages[0..2]: the tutorial pays row 0 and shows rows 1, 2: keep them equal")
    for i, s in enumerate(stages):
        w = "Stages[%d]" % i
        ck.ok(s["id"] == i + 1, "%s.id: must be %d" % (w, i + 1))
        ck.ok(s["enemyWave"] >= 1 and s["enemyNum"] >= 2 * s["enemyWave"], "%s: enemyNum >= 2 x enemyWave" % w)
        avg = s["enemyHp"] / s["enemyNum"]
        ck.ok(1 <= s["minHp"] < 2 * avg, "%s: minHp below twice the average" % w)
        ck.ok(worst_draw_ok(s["enemyHp"], s["enemyNum"], s["minHp"]), "%s: a hit-point draw can have an empty range" % w)
        n = len(s["specialId"])
        ck.ok(len(s["specialAppear"]) == n and len(s["specialHp"]) == n, "%s: special lists of unequal length" % w)
        counted = s["enemyNum"] + sum(1 for g in s["specialId"] if g in (103, 104)) + (1 if s["bossId"] else 0)
        reach = 100 * s["enemyNum"] // counted   # kill share reachable by the ordinary zombies alone
        for g, a, hp in zip(s["specialId"], s["specialAppear"], s["specialHp"]):
            ck.ok(g in (101, 102, 103, 104), "%s: unknown special group %d" % (w, g))
            ck.ok(0 < a and a + 5 <= reach, "%s: special %d at %d%% may never appear" % (w, g, a))
            ck.ok(hp >= (9 if g in (101, 102) else 1), "%s: special %d hit points" % (w, g))
        if s["bossId"]:
            ck.ok(s["bossId"] in (1001, 1002, 1003), "%s: bossId" % w)
            ck.ok(0 < s["bossAppear"] and s["bossAppear"] + 5 <= reach and s["bossHp"] > 0, "%s: boss" % w)
        else:
            ck.ok(s["bossAppear"] == 0 and s["bossHp"] == 0, "%s: boss fields without a boss" % w)
        ck.ok(s["stageMap"] in SCENES, "%s.stageMap: %s is not a battle scene" % (w, s["stageMap"]))
        ck.ok(s["chapterId"] == "chapter%d" % (i // 10 + 1), "%s.chapterId" % w)
        ck.ok(s["stagePic"] in ("stageNormal", "stageElite", "stageBoss"), "%s.stagePic" % w)
        ck.ok(s["bornEffect"] and 1 <= s["awardsSum"] <= 1000000000 and s["enemyAppear"] > 0, "%s: effect/award/gap" % w)
        if i:
            ck.ok(s["awardsSum"] >= stages[i - 1]["awardsSum"], "%s: awards must not fall" % w)
    ck.ok(len({s["stageMap"][:3] for s in stages}) == len({s["stageMap"] for s in stages}),
          "Stages: battle scenes must differ in their first three characters (idle backdrops)")

    # partners: exactly 100 rows per partner, levels 0..99
    ck.ok(len(partners) % 100 == 0 and partners, "Partners: rows must be a multiple of 100")
    keys = {}
    for i, r in enumerate(partners):
        pid, lv = divmod(i, 100)
        w = "Partners[%d]" % i
        ck.ok(r["id"] == pid and r["level"] == lv, "%s: must be partner %d level %d" % (w, pid, lv))
        ck.ok(r["attackType"] in (1, 2, 3, 4, 5) and r["currencyType"] in (1, 2), "%s: kind/currency" % w)
        ck.ok(0 <= r["starNum"] <= 5 and r["coolDown"] > 0 and r["range"] > 0 and r["bulletNum"] >= 1, "%s: stats" % w)
        ck.ok(lv == 99 or r["upgradeCost"] > 0, "%s.upgradeCost: > 0 below level 99" % w)
        keys.setdefault(pid, set()).add(r["partnerNameEng"])
    names = [next(iter(v)) for v in keys.values()]
    ck.ok(all(len(v) == 1 for v in keys.values()), "Partners: partnerNameEng is a store key: one per partner")
    ck.ok(not any(a != b and b.startswith(a) for a in names for b in names)
          and not any(ch.isdigit() for n in names for ch in n),
          "Partners: store keys must not be prefixes of each other nor hold digits (key + level)")
    ck.ok(partners[0]["currencyType"] == 1 and partners[0]["upgradeCost"] <= 2000,
          "Partners[0]: the partner lesson unlocks partner 0 with gold and then pays 2000")

    # weapons: 0..3 from level 0 to 50, 70, 90, 110; level 0 and 1 agree on the unlock
    for wid, top in enumerate(WEAPON_TOP):
        got = [r for r in weapons if r["weaponID"] == wid]
        ck.ok([r["level"] for r in got] == list(range(top + 1)), "Weapons: weapon %d needs levels 0..%d" % (wid, top))
        if len(got) > 1:
            a, b = got[0], got[1]
            ck.ok(all(a[f] == b[f] for f in ("unlockType", "unlockText", "engUnlock", "unlockNum")),
                  "Weapons: weapon %d level 0 and 1 disagree on the unlock" % wid)
            ck.ok(a["unlockType"] != 3 or (a["unlockText"] and a["engUnlock"]), "Weapons: weapon %d caption" % wid)
        for r in got:
            ck.ok(r["attackInter"] > 0 and 0 <= r["critRate"] <= 100, "Weapons: weapon %d level %d stats" % (wid, r["level"]))
            ck.ok(r["level"] == 0 or r["level"] == top or r["cost"] > 0, "Weapons: weapon %d level %d cost" % (wid, r["level"]))
    ck.ok(weapons[0]["weaponID"] == 0 and weapons[0]["level"] == 0, "Weapons[0]: fallback row")
    ck.ok(weapons[1]["unlockType"] not in (1, 3), "Weapons: weapon 0 must be free")

    # shops
    ck.ok(len(shops) >= 2 and shops[0]["purchaseLimit"] > 0 and shops[1]["purchaseLimit"] > 0
          and shops[1]["num"] > 0 and shops[0]["id"] != shops[1]["id"], "Shops: rows 0 (gold) and 1 (grenades)")

    # suffixes: a row for every digit-group count a 64-bit real can reach
    ck.ok(len(numstrs) >= 103, "Numstrs: need rows 0..102 (numbers up to 1.8e308)")
    ck.ok(all(r["numString"] for r in numstrs[1:]), "Numstrs: empty suffix")
    ck.ok(len({r["numString"] for r in numstrs[1:]}) == len(numstrs) - 1, "Numstrs: suffixes must differ")

    # texts: unique both ways, no Chinese left in English, every Chinese text of the tables
    cn = [r["CN"] for r in texts]
    en = [r["EN"] for r in texts]
    ck.ok(len(set(cn)) == len(cn), "TranslationTable: duplicate CN")
    dup = sorted({e for e in en if en.count(e) > 1})
    ck.ok(not dup, "TranslationTable: duplicate EN (the way back would be ambiguous): %s" % dup)
    for r in texts:
        ck.ok(has_cjk(r["CN"]) and r["EN"] and not has_cjk(r["EN"]), "TranslationTable: bad pair %r" % r)
        ck.ok(r["EN"] != "MAX", "TranslationTable: EN 'MAX' would rewrite the MAX labels")
    ck.ok(dict(zip(cn, en)).get("可获取") == "Get", "TranslationTable: the shop tests its status text against 'Get'")
    table = set(cn)
    needed = [c for c, _ in GAME_TEXTS + LAYOUT_TEXTS]
    for name, rows in t.items():
        if name in ("TranslationTable",):
            continue
        for r in rows:
            for k, v in r.items():
                if isinstance(v, str) and has_cjk(v) and k != "bornEffect":
                    needed.append(v)
    for c in needed:
        ck.ok(c in table, "TranslationTable: no pair for %r" % c)
    for c in (x for x in cn if "@" in x):
        ck.ok("@" in dict(zip(cn, en))[c], "TranslationTable: %r keeps its @ placeholder" % c)
    return ck.errors


def load_disk():
    out = {}
    for name in SCHEMA:
        path = os.path.join(OUT, name + ".json")
        with open(path, encoding="utf-8") as f:
            out[name] = json.load(f)
    return out


# ---------------------------------------------------------------------------------------------
# Report
# ---------------------------------------------------------------------------------------------


def report(info):
    heroes, awards, snaps, stages = info["heroes"], info["awards"], info["snaps"], info["stages"]
    costs = level_costs(heroes)
    print("hero level costs (gold to make the next best hero by buying):")
    print("  " + ", ".join("%d:%s" % (m, nice(c, 2)) for m, c in enumerate(costs) if m % 3 == 0))
    print("\nstage  best  gun   prt   wpn(lv)  skills       HP/enemy  waves  boss      award   "
          "shop  idle2h  lvl$")
    for s in range(len(stages)):
        st, sn = stages[s], snaps[s]
        if s % 5 and s not in (1, 5):
            continue
        best = sn["best"]
        shop = shop_count(best)
        sq = 4 * max(1, best - 1)
        idle = int(math.ceil((s + 1) * sq * 0.5)) * 120
        wpn = "-" if sn["weapon"] is None else "%d(%d)" % (sn["weapon"], sn["weapon_lv"][sn["weapon"]])
        print("%5d  %4d  %5d %5d  %-8s %-12s %8d  %5d  %-8s %8d %7d %7d %s" % (
            s + 1, best + 1, sn["gun"], sn["partners"], wpn, ",".join(map(str, sn["skill"])),
            st["enemyHp"] // st["enemyNum"], st["enemyWave"],
            ("%d:%d" % (st["bossId"], st["bossHp"])) if st["bossId"] else "-", st["awardsSum"],
            shop, idle, nice(costs[min(best, len(costs) - 1)], 2)))
    print("\nbattle simulation (modelled player at 100 % / 75 % / 50 % of its damage):")
    enemies = build_enemies()
    line = []
    for s in range(len(stages)):
        r = [sim_stage(stages[s], snaps[s], enemies, p) for p in (1.0, 0.75, 0.5)]
        line.append("%d:%s%s%s %.1f %ds" % (s + 1, *("W" if x[0] else "l" for x in r), r[0][1], r[0][2]))
    for i in range(0, len(line), 5):
        print("  " + "   ".join(line[i:i + 5]))
    print("\nlowest hero level that still wins (gun, weapon and partners as modelled):")
    for s in (9, 19, 29, 39, 49, 59, 69, 79):
        sn = snaps[s]
        w = None if sn["weapon"] is None else info["weapons"][(sn["weapon"], sn["weapon_lv"][sn["weapon"]])]
        need = None
        for L in range(sn["best"], -1, -1):
            trial = dict(sn, gun_row=gun_row(heroes[L], w))
            if not sim_stage(stages[s], trial, enemies)[0]:
                break
            need = L
        print("  stage %d: modelled hero %d, lowest winning hero %s" % (
            s + 1, sn["best"] + 1, "-" if need is None else need + 1))
    print("\npartner levels at the last stage:", snaps[-1]["partner_lv"],
          " weapons:", snaps[-1]["weapon_lv"])


def shop_count(L):
    if L <= 9:
        return int((L + 1) ** 3) * 100
    if L <= 19:
        return int((L + 1) ** 2) * 1000
    return 400000


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--check", action="store_true", help="check the committed tables only")
    ap.add_argument("--report", action="store_true", help="print the balance curve")
    args = ap.parse_args()
    tables, info = build()
    texts = {name: dump(field, rows) for name, (field, rows) in tables.items()}
    if args.report:
        report(info)
        return 0
    if not args.check:
        os.makedirs(OUT, exist_ok=True)
        for name, text in texts.items():
            with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
                f.write(text)
    errors = check(load_disk())
    for name, text in texts.items():
        with open(os.path.join(OUT, name + ".json"), encoding="utf-8") as f:
            if f.read() != text:
                errors.append("%s.json differs from what tools/gen_data.py generates" % name)
    for e in errors:
        print("error:", e, file=sys.stderr)
    if errors:
        return 1
    print("ok: %d tables checked" % len(texts))
    return 0


if __name__ == "__main__":
    sys.exit(main())
