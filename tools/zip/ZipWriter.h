#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

//! Raw deflate data (no zlib or gzip wrapper) of data, as zip members hold it.
std::vector<unsigned char> DeflateRaw(std::string_view data);

//! Builds a zip archive in memory, member by member, and writes it out.
class ZipWriter
{
public:
    static constexpr uint16_t kStored = 0;
    static constexpr uint16_t kDeflated = 8;

    //! Adds a member. Stored data is kept as it is and deflated data is compressed here; with
    //! any other method the data is taken as already encoded. With dataDescriptor the local
    //! header's CRC and sizes stay zero and follow the data in a descriptor, as streaming
    //! writers leave them.
    void Add(std::string name, std::string_view data, uint16_t method = kDeflated, bool dataDescriptor = false);
    //! The archive comment, written after the end record.
    void SetComment(std::string text) { comment = std::move(text); }

    //! The whole archive.
    std::vector<unsigned char> Bytes() const;
    //! Writes the archive to path; an existing file is replaced only once the new one is
    //! complete. False when the file could not be written.
    bool Save(const std::string& path) const;

private:
    struct Member
    {
        std::string name;
        std::vector<unsigned char> data; // as stored in the archive
        uint32_t crc = 0;
        uint32_t size = 0; // uncompressed
        uint16_t method = kStored;
        bool dataDescriptor = false;
    };

    std::vector<Member> members;
    std::string comment;
};
