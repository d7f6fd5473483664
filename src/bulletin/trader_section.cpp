#include "bulletin/trader_section.h"

#include <cstdint>
#include <vector>

#include "bulletin/bulletin_stream.h"
#include "bulletin/ranking.h"
#include "gamedata/game_files.h"
#include "gamedata/game_passes.h"
#include "gamedata/game_totals.h"
#include "gamedata/installation_probe.h"
#include "gamedata/records.h"

namespace {

constexpr std::int64_t kFirstTraderOffset = kFirstTrader * static_cast<std::int64_t>(kDataRecordSize);
constexpr int kTraderRecords = kLastTrader - kFirstTrader + 1;
constexpr int kNameWidth = 30;

// The active traders, one entry each, in file order.
std::vector<RankEntry> ListTraders() {
    std::vector<RankEntry> ranking;
    ranking.reserve(kTraderRecords);
    DataRecordBytes bytes{};
    DosSeek(gameFiles.dataFile, kFirstTraderOffset);
    for (int record = kFirstTrader; record <= kLastTrader; ++record) {
        ReadNextRecord(gameFiles.dataFile, bytes);
        PlayerRecord player = DecodePlayerRecord(bytes);
        if (player.activeFlag != 0) {
            ranking.push_back({player.rank, static_cast<std::int16_t>(record)});
        }
    }
    return ranking;
}

void WriteIndent(int indent) {
    for (int i = 0; i < indent; ++i) {
        asciiBulletin.Write(" ");
        ansiBulletin.Write(" ");
    }
}

void WriteHeadings(const std::string& title) {
    WriteIndent(TraderTitleIndent(title));
    asciiBulletin.Printf("%s\n", title.c_str());
    asciiBulletin.Write("         Rank  Alignment Corp        Trader Name                Ship Type\n");
    asciiBulletin.Write("--- --------------------- -- ------------------------------ ------------------\n");
    ansiBulletin.Printf("%s\r\n\r\n", ("\x1b[0;32;40m" + title).c_str());
    ansiBulletin.Write(
        "\x1b[0;35;40m #       Rank  Alignment Corp        Trader Name                Ship Type\r\n");
    ansiBulletin.Write(
        "\x1b[0;36;1;40m--- --------------------- -- ------------------------------ ------------------\r\n");
}

void WriteRow(int position, const TraderData& trader) {
    const PlayerRecord& player = trader.player;
    const bool first = position == 1;
    asciiBulletin.Printf("%3d     %5d     %6d  ", position, player.rank, player.alignment);
    if (first) {
        ansiBulletin.Printf("\x1b[0;47;1;44m%3d     %5d     %6d  ", position, player.rank, player.alignment);
    } else {
        ansiBulletin.Printf("\x1b[0;32;40m%3d     ", position);
        ansiBulletin.Printf("\x1b[%dm%5d     %6d  ", player.alignment < 0 ? 31 : 32, player.rank,
                            player.alignment);
    }
    if (player.corpNumber == 0) {
        asciiBulletin.Write("**");
        ansiBulletin.Write(first ? "**" : "\x1b[34m**");
    } else {
        asciiBulletin.Printf("%2d", player.corpNumber);
        ansiBulletin.Printf(first ? "%2d" : "\x1b[32m%2d", player.corpNumber);
    }
    std::string name = player.name;
    PadToWidth(name, kNameWidth);
    name = ShowableName(std::move(name));
    const ShipTypeName& ship = ShipTypeFor(trader.ship.shipType);
    asciiBulletin.Printf(" %s %s\n", name.c_str(), ship.plainName.c_str());
    if (first) {
        ansiBulletin.Printf(" %s %s\x1b[0;32;40m\r\n", name.c_str(), ship.plainName.c_str());
    } else {
        ansiBulletin.Printf(" \x1b[36;1m%s %s\r\n", name.c_str(), ship.ansiName.c_str());
    }
}

void AddToTotals(const TraderData& trader) {
    gameTotals.creditsOnShips = AddExtended(gameTotals.creditsOnShips, trader.credits);
    gameTotals.fightersOnShips = AddWrapped(gameTotals.fightersOnShips, trader.player.fighters);
    gameTotals.creditsInBank = AddExtended(gameTotals.creditsInBank, trader.bankBalance);
}

}  // namespace

void PadToWidth(std::string& text, int width) {
    text.resize(static_cast<std::size_t>(width > 0 ? width : 0), ' ');
}

std::string ShowableName(std::string name) {
    for (char& c : name) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) c = '?';
    }
    return name;
}

std::string TraderTitle(const BulletinClockReading& reading) {
    return "Drevik Trader Statistics : " + BulletinDateText(reading) + " " + BulletinTimeText(reading);
}

int TraderTitleIndent(const std::string& title) { return 37 - static_cast<int>(title.size()) / 2; }

void WriteTraderStatistics() {
    std::vector<RankEntry> ranking = ListTraders();
    const int n = static_cast<int>(ranking.size());
    if (n >= 2) SortRanking(ranking, 0, n - 1);
    WriteHeadings(TraderTitle(ReadBulletinClock()));
    for (int p = 1; p <= n; ++p) {
        TraderData trader = LoadTrader(ranking[static_cast<std::size_t>(p - 1)].recordNumber);
        WriteRow(p, trader);
        AddToTotals(trader);
    }
    if (n == 0) {
        ansiBulletin.Write(
            "                    \x1b[0;31;1;40m>> This game has no players in it. <<\r\n\r\n");
        asciiBulletin.Write("                    >> This game has no players in it. <<\n\n");
    }
}
