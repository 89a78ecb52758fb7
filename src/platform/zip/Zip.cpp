/*
 * Writes zip archives, deletes entries from them and reads them back, all through libzip.
 * WriteArchive gives libzip an ArchiveOut as its target, whose callback passes the bytes on to a
 * SafeFileWriter. The input files are read and compressed only in zip_close, and Commit, called
 * after that, puts the archive in place. The functions that change an archive return an error
 * text, empty on success; those that read one return an empty result on failure.
 */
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

// zip_open leaves only an error code when it fails, as there is no archive handle to ask. The text
// belongs to the error object, so it is copied before zip_error_fini releases it.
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
    // Drops the root and uses forward slashes, as names in a zip do: "/data/sub/x.txt" is stored
    // as "data/sub/x.txt".
    std::string name = file.relative_path().generic_string();
    return name.empty() ? file.filename().string() : name;
}

// The archive libzip writes, passed straight to a file written as every file of
// the office's is (owner-only, under a partial name beside it that the next
// start removes if the run is killed, renamed into place in one step): the
// archive is never held whole, only the piece being written. A new archive, so
// there is nothing to read.
struct ArchiveOut {
    shell::SafeFileWriter &file;
    // Where the next write goes. It lies before the end of the file after libzip has sought back.
    zip_uint64_t at = 0;
    // The last failure, kept until libzip asks for it with ZIP_SOURCE_ERROR.
    zip_error_t error;

    zip_int64_t Fail(int code, int system = 0)
    {
        zip_error_set(&error, code, system);
        return -1;
    }
    // Appends when the position is at the end and overwrites otherwise. With 1000 bytes written
    // and a seek back to 0, a piece of 30 bytes replaces the first 30 and leaves the position at
    // 30. The position moves only when the write succeeded.
    zip_int64_t Write(const void *data, zip_uint64_t len)
    {
        const std::string_view bytes(static_cast<const char *>(data), std::size_t(len));
        const bool written = at == file.Size() ? file.Write(bytes) : file.WriteAt(at, bytes);
        if (!written)
            return Fail(ZIP_ER_WRITE);
        at += len;
        return zip_int64_t(len);
    }
    // Answers libzip's requests. -1 means failure, with the reason in error; otherwise the result
    // is 0, a byte count, a position or the set of supported commands, depending on the request.
    zip_int64_t Command(void *data, zip_uint64_t len, zip_source_cmd_t cmd)
    {
        switch (cmd) {
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_WRITABLE;
        case ZIP_SOURCE_STAT:
            // How libzip knows an archive is not there yet.
            return Fail(ZIP_ER_READ, ENOENT);
        // Nothing to do for these: the file is already open, there is nothing to read, and the
        // sink belongs to WriteArchive, so freeing the source releases nothing.
        case ZIP_SOURCE_OPEN:
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_READ:
        case ZIP_SOURCE_TELL:
        case ZIP_SOURCE_BEGIN_WRITE:
        case ZIP_SOURCE_COMMIT_WRITE: // put in place by the caller, once libzip is done
        case ZIP_SOURCE_ROLLBACK_WRITE:
        case ZIP_SOURCE_REMOVE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_SEEK:
            // The readable side has length 0, so only a seek to offset 0 succeeds.
            return zip_source_seek_compute_offset(0, 0, data, len, &error) < 0 ? -1 : 0;
        case ZIP_SOURCE_WRITE:
            return Write(data, len);
        case ZIP_SOURCE_TELL_WRITE:
            return zip_int64_t(at);
        case ZIP_SOURCE_SEEK_WRITE: {
            // data holds an offset and what it counts from: the start, the current position or the
            // end. A target before the start or past the end is refused, and the position stays as
            // it was.
            const zip_int64_t to = zip_source_seek_compute_offset(at, file.Size(), data, len, &error);
            if (to < 0)
                return -1;
            at = zip_uint64_t(to);
            return 0;
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error, data, len);
        default:
            return Fail(ZIP_ER_OPNOTSUPP);
        }
    }
    // libzip takes a plain function and a pointer; the pointer is the sink given to
    // zip_source_function_create.
    static zip_int64_t Callback(void *self, void *data, zip_uint64_t len, zip_source_cmd_t cmd)
    {
        return static_cast<ArchiveOut *>(self)->Command(data, len, cmd);
    }
};

} // namespace

std::string WriteArchive(const fs::path &archive, const std::vector<fs::path> &files, bool storeFolderNames)
{
    if (files.empty())
        return "No file to put into " + archive.string() + ".";
    // Checked before the writer is opened, so a missing input stops the run before anything is
    // written. A folder is refused too, and the error_code form keeps a failing check from
    // throwing.
    for (const fs::path &f : files) {
        std::error_code ec;
        if (!fs::is_regular_file(f, ec))
            return "The file " + f.string() + " does not exist.";
    }
    shell::SafeFileWriter out(archive);
    if (!out.Problem().empty())
        return "The archive " + archive.string() + " cannot be written: " + out.Problem();
    // libzip holds a pointer to the sink, so it must live until z is closed or discarded.
    ArchiveOut sink{out, 0, {}};
    zip_error_init(&sink.error);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *target = zip_source_function_create(ArchiveOut::Callback, &sink, &error);
    zip_t *z = target ? zip_open_from_source(target, ZIP_CREATE | ZIP_TRUNCATE, &error) : nullptr;
    if (!z) {
        const std::string why = zip_error_strerror(&error);
        zip_error_fini(&error);
        zip_error_fini(&sink.error);
        // Once opened, the archive owns target. After a failed open it still belongs to this
        // function and must be freed here.
        if (target)
            zip_source_free(target);
        return "The archive " + archive.string() + " cannot be created: " + why;
    }
    zip_error_fini(&error);
    // Ends a failed run. The reason is copied before zip_discard, which destroys the handle
    // holding it, and sink.error is released last because discarding can still call the sink.
    auto failed = [&](const std::string &what) {
        std::string why = zip_strerror(z);
        // A failed write says why in the writer's words.
        if (!out.Problem().empty())
            why = out.Problem();
        zip_discard(z);
        zip_error_fini(&sink.error);
        return what + why;
    };
    for (const fs::path &f : files) {
        // Only names the file, from its start to its end; the bytes are read later, in zip_close.
        // Of two files with the same entry name, the later replaces the earlier.
        zip_source_t *source = zip_source_file(z, f.c_str(), 0, 0);
        zip_int64_t index = source ? zip_file_add(z, entryName(f, storeFolderNames).c_str(), source,
                                                  ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8)
                                   : -1;
        if (index < 0) {
            // zip_file_add takes the source over only when it succeeds.
            if (source)
                zip_source_free(source);
            return failed("The file " + f.string() + " cannot be zipped: ");
        }
        zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
    }
    // On failure z stays valid, so failed can still ask it for the reason. On success z is gone
    // and must not be used again.
    if (zip_close(z) != 0)
        return failed("The archive " + archive.string() + " cannot be written: ");
    zip_error_fini(&sink.error);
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
    // Deletions are only noted here and carried out by zip_close. Names that are not found are
    // skipped without an error, and libzip removes the archive file itself when no entry is left.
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
    // The extra consistency check makes a damaged archive give an empty list too.
    zip_t *z = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!z)
        return names;
    zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char *name = zip_get_name(z, static_cast<zip_uint64_t>(i), 0))
            names.emplace_back(name);
    // Nothing was changed, so the handle is dropped without writing.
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
    // The buffer is sized from the entry's stated size, so that size must be known. It is then cut
    // to what was really read; a failed read gives an empty text, the same as an empty entry.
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
