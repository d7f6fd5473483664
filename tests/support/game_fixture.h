#pragma once
// Small game files in a scratch directory, opened the way a bulletin run
// opens them. Records are placed by number; whatever is not
// placed stays zero. Sizes can be cut to model files cut short.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/game_files.h"
#include "gamedata/records.h"
#include "support/scratch_dir.h"

using namespace dvbullet;

class GameFixture {
public:
    std::vector<std::uint8_t> data = std::vector<std::uint8_t>(std::size_t{1702} * 126);
    std::vector<std::uint8_t> ships = std::vector<std::uint8_t>(std::size_t{150} * 115);
    std::vector<std::uint8_t> bank = std::vector<std::uint8_t>(std::size_t{149} * 6);
    bool withBank = true;

    ~GameFixture() { Close(); }

    // Copies `bytes` to byte `offset` of `file`, growing it if need be.
    template <typename Bytes>
    static void Put(std::vector<std::uint8_t>& file, std::size_t offset, const Bytes& bytes) {
        if (file.size() < offset + bytes.size()) file.resize(offset + bytes.size());
        std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    void PutData(int record, const DataRecordBytes& bytes) {
        Put(data, static_cast<std::size_t>(record) * 126, bytes);
    }
    void PutShip(int record, const ShipRecordBytes& bytes) {
        Put(ships, static_cast<std::size_t>(record) * 115, bytes);
    }
    void PutBank(int trader, const Real48& value) {
        Put(bank, static_cast<std::size_t>(trader - 1) * 6, value);
    }

    // Writes the files and opens them into `handles`.
    void Open() {
        Close();
        Write("DVDATA.DAT", data);
        Write("SHIPFILE.DAT", ships);
        if (withBank) Write("ZADUVIVE.DAT", bank);
        const auto open = [&](const char* name) {
            return GameFile(DosOpen(dir_ / name, DosAccess::ReadOnly).valueOr(kNoHandle));
        };
        handles.dataFile = open("DVDATA.DAT");
        handles.shipFile = open("SHIPFILE.DAT");
        if (withBank) handles.bankFile = open("ZADUVIVE.DAT");
    }

    void Close() { CloseGameFiles(handles); }

    // The same game read from the bytes here, as a caller holding it in
    // memory reads it; valid until the bytes change.
    GameFiles InMemory() const {
        GameFiles files;
        files.dataFile = GameFile(data);
        files.shipFile = GameFile(ships);
        if (withBank) files.bankFile = GameFile(bank);
        return files;
    }

    GameFiles handles;

    const ScratchDir& dir() const { return dir_; }

private:
    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        WriteFile(dir_ / name, std::string(bytes.begin(), bytes.end()));
    }
    ScratchDir dir_;
};

// Little-endian 16-bit value at `offset` of a record buffer, written by hand
// so tests do not lean on the code under test.
template <typename Bytes>
void PokeInt16(Bytes& bytes, std::size_t offset, int value) {
    const auto raw = static_cast<std::uint16_t>(value);
    bytes[offset] = static_cast<std::uint8_t>(raw & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>(raw >> 8);
}

template <typename Bytes>
void PokeBytes(Bytes& bytes, std::size_t offset, const std::vector<std::uint8_t>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) bytes[offset + i] = values[i];
}

template <typename Bytes>
void PokeText(Bytes& bytes, std::size_t offset, std::uint8_t lengthByte, const std::string& characters) {
    bytes[offset] = lengthByte;
    for (std::size_t i = 0; i < characters.size(); ++i)
        bytes[offset + 1 + i] = static_cast<std::uint8_t>(characters[i]);
}
