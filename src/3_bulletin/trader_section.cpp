/*
 * Writes the trader table into both bulletins and adds up what the listed traders own. A first
 * pass over the data records collects rank and record number of the active traders; after sorting,
 * each trader is loaded again by record number, printed and added to the totals. The plain and the
 * coloured row are built together from the same values, so a change of columns has to be made in
 * both.
 */
#include "3_bulletin/trader_section.h"

#include <cstdint>
#include <vector>

#include "3_bulletin/ranking.h"
#include "4_gamedata/game_passes.h"
#include "4_gamedata/records.h"
#include "6_host/ascii_text.h"

namespace {

// Both ends are included, hence the 1.
constexpr int kTraderRecords = kLastTrader - kFirstTrader + 1;
constexpr int kNameWidth = 30;

// The active traders, one entry each, in file order.
std::vector<RankEntry> ListTraders(const GameFiles& files) {
    std::vector<RankEntry> ranking;
    ranking.reserve(kTraderRecords);
    ForEachDataRecord(files, kFirstTrader, kTraderRecords, [&](int record, const DataRecordBytes& bytes) {
        const PlayerRecord player = DecodePlayerRecord(bytes);
        // Only the sort key and the record number are kept; the full record is read again when its
        // row is written.
        if (player.activeFlag != 0) ranking.push_back({player.rank, static_cast<std::int16_t>(record)});
    });
    return ranking;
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
    ascii.Printf("%s\n", title.c_str());
    ascii.Write("         Rank  Alignment Corp        Trader Name                Ship Type\n");
    ascii.Write("--- --------------------- -- ------------------------------ ------------------\n");
    ansi.Printf("%s\r\n\r\n", ("\x1b[0;32;40m" + title).c_str());
    ansi.Write("\x1b[0;35;40m #       Rank  Alignment Corp        Trader Name                Ship Type\r\n");
    ansi.Write(
        "\x1b[0;36;1;40m--- --------------------- -- ------------------------------ ------------------\r\n");
}

void WriteRow(Bulletins& out, int position, const TraderData& trader, const ShipTypeName& ship) {
    BulletinText& ascii = out.ascii;
    BulletinText& ansi = out.ansi;
    const PlayerRecord& player = trader.player;
    // The top trader's row is one highlighted bar, so its later pieces carry no colours of their
    // own, which would break the bar.
    const bool first = position == 1;
    ascii.Printf("%3d     %5d     %6d  ", position, player.rank, player.alignment);
    if (first) {
        ansi.Printf("\x1b[0;47;1;44m%3d     %5d     %6d  ", position, player.rank, player.alignment);
    } else {
        ansi.Printf("\x1b[0;32;40m%3d     ", position);
        // Negative alignment is shown in red (31), zero and above in green (32).
        ansi.Printf("\x1b[%dm%5d     %6d  ", player.alignment < 0 ? 31 : 32, player.rank, player.alignment);
    }
    // Corporation 0 means none. The two stars fill the same two columns as "%2d", which keeps the
    // name column in line.
    if (player.corpNumber == 0) {
        ascii.Write("**");
        ansi.Write(first ? "**" : "\x1b[34m**");
    } else {
        ascii.Printf("%2d", player.corpNumber);
        ansi.Printf(first ? "%2d" : "\x1b[32m%2d", player.corpNumber);
    }
    std::string name = player.name;
    PadToWidth(name, kNameWidth);
    // Each unshowable byte is exchanged for one "?", so the padded width stays. A zero byte is
    // replaced too and cannot cut the name short in "%s" below.
    name = ShowableName(std::move(name));
    ascii.Printf(" %s %s\n", name.c_str(), ship.plainName.c_str());
    if (first) {
        // The bar's colours are reset before the line end, so they do not run on into the next
        // line.
        ansi.Printf(" %s %s\x1b[0;32;40m\r\n", name.c_str(), ship.plainName.c_str());
    } else {
        ansi.Printf(" \x1b[36;1m%s %s\r\n", name.c_str(), ship.ansiName.c_str());
    }
}

void AddToTotals(GameTotals& totals, const TraderData& trader) {
    totals.creditsOnShips = AddExtended(totals.creditsOnShips, trader.credits);
    totals.fightersOnShips = AddWrapped(totals.fightersOnShips, trader.player.fighters);
    totals.creditsInBank = AddExtended(totals.creditsInBank, trader.bankBalance);
}

}  // namespace

std::string ShowableName(std::string name) {
    for (char& c : name) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters; as unsigned values they are left as they are.
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) c = '?';
    }
    return name;
}

std::string TraderTitle(const LocalDateTime& reading) {
    return "Drevik Trader Statistics : " + BulletinDateText(reading) + " " + BulletinTimeText(reading);
}

// Centres the title about column 37: 47 characters give 37 - 23 = 14 spaces. From 76 characters on
// the result is negative, and WriteIndent then writes nothing.
int TraderTitleIndent(const std::string& title) { return 37 - static_cast<int>(title.size()) / 2; }

void WriteTraderStatistics(const TraderSource& source, const LocalDateTime& now, Bulletins& out,
                           GameTotals& totals) {
    std::vector<RankEntry> ranking = ListTraders(source.files);
    const int n = static_cast<int>(ranking.size());
    // The bounds are the first and last index, both included; fewer than two entries need no
    // sorting.
    if (n >= 2) SortRanking(ranking, 0, n - 1);
    WriteHeadings(out, TraderTitle(now));
    for (int p = 1; p <= n; ++p) {
        // Positions count from 1 as printed, while the vector counts from 0.
        TraderData trader = LoadTrader(source.files, ranking[static_cast<std::size_t>(p - 1)].recordNumber);
        WriteRow(out, p, trader, ShipTypeFor(source.shipTypes, trader.ship.shipType));
        // Added only for listed traders, so inactive records do not enter the totals.
        AddToTotals(totals, trader);
    }
    if (n == 0) {
        // The binary bulletin needs its CR LF written out, while the text one makes them from
        // "\n".
        out.ansi.Write("                    \x1b[0;31;1;40m>> This game has no players in it. <<\r\n\r\n");
        out.ascii.Write("                    >> This game has no players in it. <<\n\n");
    }
}
