/*
 * Turns the named parts of a package into zip bytes with libzip, entirely in memory, and reads
 * such bytes back. Writing is strict and throws an AppError when a step fails, while read() skips
 * what it cannot open and returns what is left. save() only passes the finished bytes on to
 * vb::replaceFile.
 */
#include "office/OoxmlPackage.h"

#include "vb/AppError.h"
#include "vb/FileReplace.h"

#include <zip.h>

namespace office {

namespace {
// Gives up one reference to the source on leaving the scope, also when an exception is thrown.
struct ZipSource {
    zip_source_t* src = nullptr;
    ~ZipSource() {
        if (src) zip_source_free(src);
    }
};
} // namespace

QByteArray OoxmlPackage::zipped() const {
    zip_error_t error;
    zip_error_init(&error);
    ZipSource buffer;
    buffer.src = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer.src) throw vb::AppError(vb::err::PathFileAccess, QStringLiteral("Cannot make a package"));
    // The archive takes over one reference and drops it in zip_close; this extra one keeps the
    // buffer alive so that the result can be read from it afterwards.
    zip_source_keep(buffer.src);
    zip_t* archive = zip_open_from_source(buffer.src, ZIP_TRUNCATE, &error);
    if (!archive) throw vb::AppError(vb::err::PathFileAccess, QStringLiteral("Cannot make a package"));
    for (const auto& [name, bytes] : parts_) {
        // The zero means libzip neither copies nor frees the data, so the bytes in parts_ must
        // stay unchanged until zip_close has run.
        zip_source_t* part = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const QByteArray utf8 = name.toUtf8();
        // Once added, the part belongs to the archive; only after a failed add is it still ours to
        // free. A name added twice keeps the later bytes.
        if (!part || zip_file_add(archive, utf8.constData(), part, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            if (part) zip_source_free(part);
            zip_discard(archive);
            throw vb::AppError(vb::err::PathFileAccess,
                               QStringLiteral("Cannot add %1 to a package").arg(name));
        }
    }
    if (zip_close(archive) < 0) {
        // A failed close leaves the archive open, so it has to be discarded.
        zip_discard(archive);
        throw vb::AppError(vb::err::PathFileAccess, QStringLiteral("Cannot write a package"));
    }
    QByteArray out;
    if (zip_source_open(buffer.src) < 0)
        throw vb::AppError(vb::err::PathFileAccess, QStringLiteral("Cannot read a package"));
    char chunk[65536];
    for (;;) {
        const zip_int64_t n = zip_source_read(buffer.src, chunk, sizeof chunk);
        if (n <= 0) break;
        out.append(chunk, qsizetype(n));
    }
    zip_source_close(buffer.src);
    return out;
}

// The zip is complete before replaceFile is entered, so an error while building it leaves the
// target untouched.
void OoxmlPackage::save(const QString& path) const {
    vb::replaceFile(path, zipped());
}

std::vector<std::pair<QString, QByteArray>> OoxmlPackage::read(const QByteArray& zipBytes) {
    std::vector<std::pair<QString, QByteArray>> parts;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src =
        zip_source_buffer_create(zipBytes.constData(), zip_uint64_t(zipBytes.size()), 0, &error);
    if (!src) return parts;
    zip_t* archive = zip_open_from_source(src, ZIP_RDONLY, &error);
    if (!archive) {
        zip_source_free(src);
        return parts;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // Limits the work for odd input: entries past the first 10000 are ignored, and a part declared
    // larger than 256 MiB is skipped while the others are still read.
    for (zip_int64_t i = 0; i < count && i < 10000; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0 || st.size > 256u * 1024 * 1024) continue;
        zip_file_t* f = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!f) continue;
        QByteArray bytes(qsizetype(st.size), '\0');
        const zip_int64_t n = zip_fread(f, bytes.data(), st.size);
        zip_fclose(f);
        // Fewer bytes than declared may arrive, so the array is cut to the count really read.
        if (n >= 0) parts.emplace_back(QString::fromUtf8(st.name), bytes.left(qsizetype(n)));
    }
    zip_close(archive);
    return parts;
}

QString xmlEscaped(const QString& text) {
    QString out = text.toHtmlEscaped();
    // Done after toHtmlEscaped(), which would otherwise turn the ampersand of &apos; into &amp;.
    out.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    return out;
}

} // namespace office
