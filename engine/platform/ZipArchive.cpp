/*
 * Reads and writes zip archives through libzip, with entry data held in memory. ReadFile and
 * ReadBytes differ only in how they open the archive; both then pass the handle to ReadEntries,
 * which filters, checks sizes and inflates. WriteFile queues its entries on a handle, and libzip
 * writes them out when that handle is closed. Failures become IOException, and the owning pointers
 * free the handles on every way out.
 */
#include "engine/platform/ZipArchive.h"

#include "engine/core/Exceptions.h"

#include <zip.h>

#include <memory>

namespace Engine {

namespace {

// Discarding frees the handle without writing, so a WriteFile that throws halfway commits none of
// its queued entries.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// zip_open reports only a number, so a temporary error object is built around it. The text is
// copied before zip_error_fini, because the returned characters may belong to that object.
std::string ErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Copies the selected entries out in index order. An exception drops what was gathered so far, so
// the caller gets the whole selection or nothing.
std::vector<ZipEntry> ReadEntries(zip_t* archive, const std::string& sourceName, const ZipArchive::EntryFilter& select)
{
    std::vector<ZipEntry> entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    std::size_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, index, 0, &stat) != 0 || (stat.valid & ZIP_STAT_NAME) == 0) {
            throw IOException(sourceName + ": entry " + std::to_string(i) +
                              " cannot be read: " + zip_strerror(archive));
        }
        std::string name = stat.name;
        // Filtered before the size check, so a skipped entry is never opened and does not count
        // towards the total.
        if (select && !select(name)) {
            continue;
        }
        // Checked before allocating. Both caps are inclusive: four entries of 64 MiB reach exactly
        // 256 MiB and pass, while one more byte is refused. An entry that states no size is
        // refused too.
        if ((stat.valid & ZIP_STAT_SIZE) == 0 || stat.size > ZipArchive::MaxEntryBytes ||
            total + stat.size > ZipArchive::MaxTotalBytes) {
            throw IOException(sourceName + ": entry \"" + name + "\" is larger than the archive reader accepts");
        }
        std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive, index, 0));
        if (!file) {
            throw IOException(sourceName + ": entry \"" + name + "\" cannot be opened: " + zip_strerror(archive));
        }
        std::string data(static_cast<std::size_t>(stat.size), '\0');
        std::size_t filled = 0;
        // zip_fread may return fewer bytes than asked, so reading continues where it stopped. Zero
        // or a negative result before the buffer is full means the stream ended early or failed.
        // An empty entry skips the loop.
        while (filled < data.size()) {
            zip_int64_t read = zip_fread(file.get(), data.data() + filled, data.size() - filled);
            if (read <= 0) {
                throw IOException(sourceName + ": entry \"" + name + "\" is damaged: " + zip_file_strerror(file.get()));
            }
            filled += static_cast<std::size_t>(read);
        }
        // The stored size is what the checksum covered; a stream longer than it is damaged.
        char extra;
        // Zero is the proper end of the stream. A negative result, an error found at the end, is
        // refused as well.
        if (zip_fread(file.get(), &extra, 1) != 0) {
            throw IOException(sourceName + ": entry \"" + name + "\" is longer than its stored size");
        }
        total += data.size();
        entries.push_back(ZipEntry{std::move(name), std::move(data)});
    }
    return entries;
}

} // namespace

std::vector<ZipEntry> ZipArchive::ReadFile(const std::string& path, const EntryFilter& select)
{
    int code = 0;
    // ZIP_CHECKCONS makes libzip compare the directory with the entry headers and refuse the
    // archive when they disagree.
    Archive archive(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive) {
        throw IOException("\"" + path + "\" cannot be opened as a zip archive: " + ErrorText(code));
    }
    return ReadEntries(archive.get(), "\"" + path + "\"", select);
}

std::vector<ZipEntry> ZipArchive::ReadBytes(std::string_view bytes, const std::string& sourceName,
                                            const EntryFilter& select)
{
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves ownership of the buffer with the caller. The bytes need to stay valid only
    // during this call, because ReadEntries copies the data out and the archive closes on return.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) {
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw IOException(sourceName + " cannot be read: " + text);
    }
    Archive archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        std::string text = zip_error_strerror(&error);
        zip_error_fini(&error);
        // Opening takes over the source only when it succeeds; after a failure it still has to be
        // freed here.
        zip_source_free(source);
        throw IOException(sourceName + " is not a readable zip archive: " + text);
    }
    zip_error_fini(&error);
    return ReadEntries(archive.get(), sourceName, select);
}

// Costs a full inflation of the archive. One that exceeds the size caps also gives false, since
// ReadBytes throws the same exception for it.
bool ZipArchive::IsArchive(std::string_view bytes)
{
    if (bytes.empty()) {
        return false;
    }
    try {
        // Reading every entry also proves the data behind the directory.
        ReadBytes(bytes, "archive");
        return true;
    } catch (const IOException&) {
        return false;
    }
}

void ZipArchive::WriteFile(const std::string& path, const std::vector<ZipEntry>& entries, long long modified)
{
    int code = 0;
    Archive archive(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!archive) {
        throw IOException("\"" + path + "\" cannot be created as a zip archive: " + ErrorText(code));
    }
    for (const ZipEntry& entry : entries) {
        // The source points into the entry's own string without copying it.
        zip_source_t* source = zip_source_buffer(archive.get(), entry.data.data(), entry.data.size(), 0);
        // A missing source becomes -1, so both failures share one error path. With
        // ZIP_FL_OVERWRITE a repeated name replaces the earlier entry, so the last data wins.
        const zip_int64_t index = source == nullptr ? -1
                                                    : zip_file_add(archive.get(), entry.name.c_str(), source,
                                                                   ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // The archive owns the source only after a successful add.
            zip_source_free(source);
            throw IOException("\"" + path + "\": entry \"" + entry.name +
                              "\" cannot be added: " + zip_strerror(archive.get()));
        }
        zip_file_set_mtime(archive.get(), static_cast<zip_uint64_t>(index), static_cast<time_t>(modified), 0);
    }
    // zip_close writes the archive (the buffers must live until then) and frees the handle on success.
    if (zip_close(archive.get()) != 0) {
        throw IOException("\"" + path + "\" cannot be written: " + zip_strerror(archive.get()));
    }
    // The closed handle is already freed, so the owner must let go of it or it would be freed
    // twice. After a failed close the handle still exists and the deleter discards it.
    archive.release();
}

} // namespace Engine
