#include "Zip.h"

#include "shell/Shell.h"

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace zipfile {

namespace {

std::string libzipError(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

std::string entryName(const fs::path &file, bool storeFolderNames)
{
    if (!storeFolderNames)
        return file.filename().string();
    std::string name = file.relative_path().generic_string();
    return name.empty() ? file.filename().string() : name;
}

} // namespace

std::string WriteArchive(const fs::path &archive, const std::vector<fs::path> &files, bool storeFolderNames)
{
    if (files.empty())
        return "No file to put into " + archive.string() + ".";
    for (const fs::path &f : files) {
        std::error_code ec;
        if (!fs::is_regular_file(f, ec))
            return "The file " + f.string() + " does not exist.";
    }
    // Built in memory, then written as every file of the office's is: owner-only,
    // under a partial name beside it that the next start removes if this run is
    // killed, and renamed into place in one step.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t *z = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    if (!z) {
        const std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        if (buffer)
            zip_source_free(buffer);
        return "The archive " + archive.string() + " cannot be created: " + why;
    }
    zip_error_fini(&error);
    zip_source_keep(buffer);
    auto discard = [&] {
        zip_discard(z);
        zip_source_free(buffer);
    };
    for (const fs::path &f : files) {
        zip_source_t *source = zip_source_file(z, f.c_str(), 0, 0);
        zip_int64_t index = source ? zip_file_add(z, entryName(f, storeFolderNames).c_str(), source,
                                                  ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8)
                                   : -1;
        if (index < 0) {
            std::string why = zip_strerror(z);
            if (source)
                zip_source_free(source);
            discard();
            return "The file " + f.string() + " cannot be zipped: " + why;
        }
        zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(z) != 0) {
        std::string why = zip_strerror(z);
        discard();
        return "The archive " + archive.string() + " cannot be written: " + why;
    }
    std::string bytes;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0) {
        bytes.resize(static_cast<std::size_t>(st.size));
        zip_int64_t got = bytes.empty() ? 0 : zip_source_read(buffer, bytes.data(), st.size);
        zip_source_close(buffer);
        if (got < 0 || static_cast<zip_uint64_t>(got) != st.size)
            bytes.clear();
    }
    zip_source_free(buffer);
    if (bytes.empty())
        return "The archive " + archive.string() + " cannot be written: its contents could not be read back";

    shell::SafeFileWriter out(archive);
    out.Write(bytes);
    if (std::string problem = out.Commit(); !problem.empty())
        return "The archive " + archive.string() + " cannot be written: " + problem;
    return {};
}

std::string DeleteEntries(const fs::path &archive, const std::vector<std::string> &names)
{
    int code = 0;
    zip_t *z = zip_open(archive.c_str(), 0, &code);
    if (!z)
        return "The archive " + archive.string() + " cannot be opened: " + libzipError(code);
    for (const std::string &name : names) {
        zip_int64_t index = zip_name_locate(z, name.c_str(), 0);
        if (index >= 0)
            zip_delete(z, static_cast<zip_uint64_t>(index));
    }
    if (zip_close(z) != 0) {
        std::string why = zip_strerror(z);
        zip_discard(z);
        return "The archive " + archive.string() + " cannot be written: " + why;
    }
    return {};
}

std::vector<std::string> EntryNames(const fs::path &archive)
{
    std::vector<std::string> names;
    int code = 0;
    zip_t *z = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!z)
        return names;
    zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char *name = zip_get_name(z, static_cast<zip_uint64_t>(i), 0))
            names.emplace_back(name);
    zip_discard(z);
    return names;
}

std::string EntryBytes(const fs::path &archive, const std::string &entry)
{
    int code = 0;
    zip_t *z = zip_open(archive.c_str(), ZIP_RDONLY, &code);
    if (!z)
        return {};
    std::string bytes;
    zip_stat_t st;
    if (zip_stat(z, entry.c_str(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
        if (zip_file_t *f = zip_fopen(z, entry.c_str(), 0)) {
            bytes.resize(st.size);
            zip_int64_t got = zip_fread(f, bytes.data(), st.size);
            bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
            zip_fclose(f);
        }
    }
    zip_discard(z);
    return bytes;
}

} // namespace zipfile
