/*
 * Builds the trader table in two passes over the game files: the first keeps rank and record
 * number of the active traders, the second loads each one's full data in ranked order. A loaded
 * trader becomes one row in both bulletins and is then added to the totals. The coloured row holds
 * the same columns as the plain one, with escape codes between them.
 */
#include "bulletin/trader_section.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "bulletin/ranking.h"
#include "gamedata/game_passes.h"
#include "gamedata/records.h"
#include "host/shown_text.h"

namespace dvbullet {

namespace {

constexpr int kTraderRecords = kLastTrader - kFirstTrader + 1;
// Equals the run of 30 dashes under the name heading; change both together.
constexpr int kNameWidth = 30;

// The active traders, one entry each, in file order.
std::vector<RankEntry> ListTraders(const GameFiles& files) {
    std::vector<RankEntry> ranking;
    ranking.reserve(kTraderRecords);
    ForEachDataRecord(files, kFirstTrader, kTraderRecords, [&](int record, const DataRecordBytes& bytes) {
        const PlayerStanding player = DecodePlayerStanding(bytes);
        if (player.activeFlag != 0) ranking.push_back({player.rank, static_cast<std::int16_t>(record)});
    });
    return ranking;
}

// The name in its column: cut or padded to the column's width, its control
// bytes shown as "?" (so none is left to end it early). Made in place, as
// most names would not fit a short string.
std::array<char, kNameWidth> NameField(const std::string& name) {
    std::array<char, kNameWidth> field;
    field.fill(' ');
    const auto length = static_cast<std::ptrdiff_t>(std::min(name.size(), field.size()));
    std::transform(name.begin(), name.begin() + length, field.begin(), ShowableByte);
    return field;
}

void WriteIndent(Bulletins& out, int indent) {
    for (int i = 0; i < indent; ++i) {
        out.ascii.Write(" ");
        out.ansi.Write(" ");
    }
}

void WriteHeadings(Bulletins& out, const std::string& title) {
    BulletinText& ascii = out.ascii;
    BulletinText& ansi = out.ansi;
    WriteIndent(out, TraderTitleIndent(title));
    ascii.Put(AsCString(title), "\n");
    ascii.Write("         Rank  Alignment Corp        Trader Name                Ship Type\n");
    ascii.Write("--- --------------------- -- ------------------------------ ------------------\n");
    ansi.Put("\x1b[0;32;40m", AsCString(title), "\r\n\r\n");
    ansi.Write("\x1b[0;35;40m #       Rank  Alignment Corp        Trader Name                Ship Type\r\n");
    ansi.Write(
        "\x1b[0;36;1;40m--- --------------------- -- ------------------------------ ------------------\r\n");
}

// Each row is written piece by piece: it is the bulk of a bulletin, and
// parsing a printf format for every field of it cost more than the rest of
// the run's own work.
void WriteRow(Bulletins& out, int position, const TraderData& trader, const ShipTypeName& ship) {
    BulletinText& ascii = out.ascii;
    BulletinText& ansi = out.ansi;
    const PlayerRecord& player = trader.player;
    const bool first = position == 1;
    // Each field is formatted once, for both bulletins.
    const NumberField place(position, 3), rank(player.rank, 5), alignment(player.alignment, 6);
    // 3 + 5 + 5 + 5 + 6 + 2 = 26 columns, which puts the corporation under its two dashes; a
    // longer number is not cut and shifts the rest of the row.
    ascii.Put(place, "     ", rank, "     ", alignment, "  ");
    // The top row sets one highlight here and resets it at its end, so its corporation and name
    // add no colours.
    if (first) {
        ansi.Put("\x1b[0;47;1;44m", place, "     ", rank, "     ", alignment, "  ");
    } else {
        ansi.Put("\x1b[0;32;40m", place, "     ", player.alignment < 0 ? "\x1b[31m" : "\x1b[32m", rank,
                 "     ", alignment, "  ");
    }
    if (player.corpNumber == 0) {
        ascii.Write("**");
        ansi.Write(first ? "**" : "\x1b[34m**");
    } else {
        const NumberField corp(player.corpNumber, 2);
        ascii.Write(corp.text());
        // Green is set again because a negative alignment has left red on.
        ansi.Put(first ? "" : "\x1b[32m", corp);
    }
    // The view below points into this array, which has no terminating zero: it must outlive both
    // writes and carry its length.
    const std::array<char, kNameWidth> nameField = NameField(player.name);
    const std::string_view name(nameField.data(), nameField.size());
    ascii.Put(" ", name, " ", AsCString(ship.plainName), "\n");
    if (first) {
        ansi.Put(" ", name, " ", AsCString(ship.plainName), "\x1b[0;32;40m\r\n");
    } else {
        ansi.Put(" \x1b[36;1m", name, " ", AsCString(ship.ansiName), "\r\n");
    }
}

void AddToTotals(GameTotals& totals, const TraderData& trader) {
    // The sums start from what totals already holds, so adding the same trader again counts it
    // twice.
    totals.creditsOnShips = AddExtended(totals.creditsOnShips, trader.credits);
    totals.fightersOnShips = AddWrapped(totals.fightersOnShips, trader.player.fighters);
    totals.creditsInBank = AddExtended(totals.creditsInBank, trader.bankBalance);
}

}  // namespace

std::string TraderTitle(const LocalDateTime& reading) {
    return "Drevik Trader Statistics : " + BulletinDateText(reading) + " " + BulletinTimeText(reading);
}

// Half the title is taken from column 37: 44 characters give 37 - 22 = 15. From 76 characters on
// the result is negative, and WriteIndent writes nothing.
int TraderTitleIndent(const std::string& title) { return 37 - static_cast<int>(title.size()) / 2; }

void WriteTraderStatistics(const TraderSource& source, const LocalDateTime& now, Bulletins& out,
                           GameTotals& totals) {
    std::vector<RankEntry> ranking = ListTraders(source.files);
    const int n = static_cast<int>(ranking.size());
    // The bounds are inclusive; an empty list would make the upper one -1.
    if (n >= 2) SortRanking(ranking, 0, n - 1);
    WriteHeadings(out, TraderTitle(now));
    TraderData trader;
    for (int p = 1; p <= n; ++p) {
        // One TraderData is refilled for each row, so its row and totals must be done before the
        // next load.
        LoadTraderInto(source.files, ranking[static_cast<std::size_t>(p - 1)].recordNumber, trader);
        WriteRow(out, p, trader, ShipTypeFor(source.shipTypes, trader.ship.shipType));
        AddToTotals(totals, trader);
    }
    // The headings are already out; this message stands in for the rows, and totals stays as it
    // came.
    if (n == 0) {
        out.ansi.Write("                    \x1b[0;31;1;40m>> This game has no players in it. <<\r\n\r\n");
        out.ascii.Write("                    >> This game has no players in it. <<\n\n");
    }
}

}  // namespace dvbullet
