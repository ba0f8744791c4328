#include "data/JetImport.h"
#include "data/JetStream.h"

#include <mdbtools.h>

#include <QByteArray>
#include <QDataStream>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QStringDecoder>
#include <QTime>
#include <QUuid>
#include <QtEndian>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>


// The reading of an Access file with libmdb, in the reader program (tribulon-mdb).
namespace jet {
namespace {

// ---------------------------------------------------------------------------------
// Reading

// libmdb keeps some process-wide state (options read once from the environment) and
// is not written for concurrent use; every use of it goes through this lock.
QMutex &libmdbLock()
{
    static QMutex lock;
    return lock;
}

constexpr int kRowOffsetMask = 0x1fff;  // row offsets on a data page carry flags above

struct HandleCloser {
    void operator()(MdbHandle *h) const { mdb_close(h); }
};
struct TableCloser {
    void operator()(MdbTableDef *t) const { mdb_free_tabledef(t); }
};
using Handle = std::unique_ptr<MdbHandle, HandleCloser>;
using TableDef = std::unique_ptr<MdbTableDef, TableCloser>;

// A reading failure with the message for the user.
struct Failure {
    QString message;
};

QString corrupt(const QString &table)
{
    return QStringLiteral("la tabla \"%1\" está dañada").arg(table);
}

// Converts Jet 3 text (in the file's code page) to QString through iconv.
class CodePage {
public:
    explicit CodePage(const QByteArray &charset)
        : m_cd(iconv_open("UTF-16LE", charset.constData()))
    {
    }
    ~CodePage()
    {
        if (valid())
            iconv_close(m_cd);
    }
    CodePage(const CodePage &) = delete;
    CodePage &operator=(const CodePage &) = delete;

    bool valid() const { return m_cd != iconv_t(-1); }

    QString decode(const char *data, size_t size) const
    {
        if (size == 0)
            return QStringLiteral("");
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);  // reset the shift state
        std::vector<char16_t> out(size + 4);
        char *in = const_cast<char *>(data);
        size_t inLeft = size;
        char *outPtr = reinterpret_cast<char *>(out.data());
        size_t outLeft = out.size() * sizeof(char16_t);
        while (inLeft > 0) {
            if (iconv(m_cd, &in, &inLeft, &outPtr, &outLeft) != size_t(-1))
                break;
            if (errno == E2BIG) {
                const size_t used = out.size() * sizeof(char16_t) - outLeft;
                out.resize(out.size() * 2);
                outPtr = reinterpret_cast<char *>(out.data()) + used;
                outLeft = out.size() * sizeof(char16_t) - used;
                continue;
            }
            // A byte the code page does not define: keep going after it.
            if (outLeft < sizeof(char16_t)) {
                const size_t used = out.size() * sizeof(char16_t) - outLeft;
                out.resize(out.size() * 2);
                outPtr = reinterpret_cast<char *>(out.data()) + used;
                outLeft = out.size() * sizeof(char16_t) - used;
            }
            const char16_t replacement = u'\uFFFD';
            std::memcpy(outPtr, &replacement, sizeof replacement);
            outPtr += sizeof replacement;
            outLeft -= sizeof replacement;
            ++in;
            --inLeft;
        }
        const size_t units = (out.size() * sizeof(char16_t) - outLeft) / sizeof(char16_t);
        return QString::fromUtf16(out.data(), qsizetype(units));
    }

private:
    iconv_t m_cd;
};

// The iconv name of a Jet 3 file's code page; Western files use Windows-1252.
QByteArray jet3Charset(unsigned codePage)
{
    switch (codePage) {
    case 874: case 932: case 936: case 949: case 950:
    case 1250: case 1251: case 1252: case 1253: case 1254:
    case 1255: case 1256: case 1257: case 1258: {
        const QByteArray name = "CP" + QByteArray::number(codePage);
        const iconv_t probe = iconv_open("UTF-8", name.constData());
        if (probe != iconv_t(-1)) {
            iconv_close(probe);
            return name;
        }
        break;
    }
    default:
        break;
    }
    return QByteArrayLiteral("CP1252");
}

// Jet 4 text: UTF-16LE, or "compressed" when it starts with FF FE (runs of one-byte
// Latin-1 characters and of UTF-16LE characters, each switch marked by a 0 byte).
QString decodeJet4(const unsigned char *p, size_t size)
{
    if (size == 0)
        return QStringLiteral("");
    std::vector<char16_t> out;
    if (size >= 2 && p[0] == 0xff && p[1] == 0xfe) {
        out.reserve(size);
        bool compressed = true;
        size_t i = 2;
        while (i < size) {
            if (p[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                out.push_back(char16_t(p[i]));
                ++i;
            } else if (i + 1 < size) {
                out.push_back(char16_t(p[i] | (p[i + 1] << 8)));
                i += 2;
            } else {
                break;
            }
        }
    } else {
        out.reserve(size / 2);
        for (size_t i = 0; i + 1 < size; i += 2)
            out.push_back(char16_t(p[i] | (p[i + 1] << 8)));
    }
    if (out.empty())
        return QStringLiteral("");
    return QString::fromUtf16(out.data(), qsizetype(out.size()));
}

struct Reader {
    MdbHandle *mdb = nullptr;
    bool jet3 = false;
    std::unique_ptr<CodePage> codePage;  // Jet 3 only

    QString text(const unsigned char *p, size_t size) const
    {
        return jet3 ? codePage->decode(reinterpret_cast<const char *>(p), size) : decodeJet4(p, size);
    }

    // Names come from libmdb as UTF-8 (see openFile); a name that is not valid UTF-8
    // was left in the code page and is decoded from it.
    QString name(const char *raw) const
    {
        const size_t n = strnlen(raw, MDB_MAX_OBJ_NAME + 1);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString s = utf8.decode(QByteArrayView(raw, qsizetype(n)));
        if (!utf8.hasError())
            return s;
        return text(reinterpret_cast<const unsigned char *>(raw), n);
    }

    int pageSize() const { return int(mdb->fmt->pg_size); }

    // The bytes of a memo or OLE value whose 12-byte header starts at `start` on the
    // current data page: kept in the row, in one long-value row, or in a chain of them.
    bool longValue(int start, int size, QByteArray *out) const
    {
        if (size < MDB_MEMO_OVERHEAD) {
            *out = QByteArray("", 0);
            return size == 0;
        }
        const unsigned char *head = mdb->pg_buf + start;
        const quint32 word = qFromLittleEndian<quint32>(head);
        const quint32 length = word & 0x3fffffffu;
        const qint32 pgRow = qFromLittleEndian<qint32>(head + 4);
        if (word & 0x80000000u) {  // in the row itself
            if (length > quint32(size - MDB_MEMO_OVERHEAD))
                return false;
            *out = QByteArray(reinterpret_cast<const char *>(head + MDB_MEMO_OVERHEAD), qsizetype(length));
            return true;
        }
        if (length > quint32(64 * 1024 * 1024))
            return false;
        if (word & 0x40000000u) {  // one long-value row
            const unsigned char *row = nullptr;
            size_t rowSize = 0;
            if (!lvalRow(pgRow, &row, &rowSize) || length > rowSize)
                return false;
            *out = QByteArray(reinterpret_cast<const char *>(row), qsizetype(length));
            return true;
        }
        if ((word & 0xc0000000u) != 0)
            return false;
        // A chain of long-value rows, each starting with the place of the next one.
        QByteArray data;
        data.reserve(qsizetype(length));
        qint32 next = pgRow;
        while (quint32(data.size()) < length) {
            const unsigned char *row = nullptr;
            size_t rowSize = 0;
            if (next == 0 || !lvalRow(next, &row, &rowSize) || rowSize <= 4)
                return false;
            const qsizetype take = qMin(qsizetype(rowSize - 4), qsizetype(length) - data.size());
            data.append(reinterpret_cast<const char *>(row + 4), take);
            next = qFromLittleEndian<qint32>(row);
        }
        *out = data.isNull() ? QByteArray("", 0) : data;
        return true;
    }

    // A row of a long-value page (page number << 8 | row), left in mdb->alt_pg_buf.
    bool lvalRow(qint32 pgRow, const unsigned char **row, size_t *size) const
    {
        void *buf = nullptr;
        int offset = 0;
        size_t len = 0;
        if (pgRow <= 0 || mdb_find_pg_row(mdb, pgRow, &buf, &offset, &len) != 0 || !buf)
            return false;
        offset &= kRowOffsetMask;
        if (offset < 0 || len > size_t(pageSize()) || size_t(offset) + len > size_t(pageSize()))
            return false;
        *row = static_cast<const unsigned char *>(buf) + offset;
        *size = len;
        return true;
    }
};

ColumnType columnType(int jetType)
{
    switch (jetType) {
    case MDB_BOOL:
        return ColumnType::Boolean;
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_COMPLEX:
        return ColumnType::Integer;
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return ColumnType::Real;
    case MDB_TEXT:
    case MDB_MEMO:
    case MDB_REPID:
        return ColumnType::Text;
    case MDB_DATETIME:
        return ColumnType::DateTime;
    default:
        return ColumnType::Binary;
    }
}

// A Jet date: days since 1899-12-30; the fraction is the time of day, also for
// negative values (-1.25 is 1899-12-29 06:00).
QVariant jetDate(double value)
{
    // Access keeps years 100 to 9999.
    if (!std::isfinite(value) || value < -657435.0 || value > 2958466.0)
        return QVariant();
    const double days = std::trunc(value);
    qint64 seconds = std::llround(std::fabs(value - days) * 86400.0);
    QDate date = QDate(1899, 12, 30).addDays(qint64(days));
    if (seconds >= 86400) {
        seconds -= 86400;
        date = date.addDays(1);
    }
    return QDateTime(date, QTime(0, 0).addSecs(int(seconds)), Qt::UTC);
}

// The value of one field of the row just cracked on the current data page.
bool fieldValue(const Reader &r, const MdbColumn *col, const MdbField &f, QVariant *out)
{
    if (col->col_type == MDB_BOOL) {  // the null bit holds a yes/no value
        *out = QVariant(!f.is_null);
        return true;
    }
    if (f.is_null) {
        *out = QVariant();
        return true;
    }
    if (f.start < 0 || f.siz < 0 || f.start + f.siz > r.pageSize())
        return false;
    const unsigned char *p = r.mdb->pg_buf + f.start;
    auto need = [&](int bytes) { return f.siz >= bytes; };
    switch (col->col_type) {
    case MDB_BYTE:
        if (!need(1)) return false;
        *out = QVariant(qlonglong(p[0]));
        return true;
    case MDB_INT:
        if (!need(2)) return false;
        *out = QVariant(qlonglong(qFromLittleEndian<qint16>(p)));
        return true;
    case MDB_LONGINT:
    case MDB_COMPLEX:
        if (!need(4)) return false;
        *out = QVariant(qlonglong(qFromLittleEndian<qint32>(p)));
        return true;
    case MDB_MONEY:  // fixed point with four decimals
        if (!need(8)) return false;
        *out = QVariant(double(qFromLittleEndian<qint64>(p)) / 10000.0);
        return true;
    case MDB_FLOAT:
        if (!need(4)) return false;
        *out = QVariant(double(qFromLittleEndian<float>(p)));
        return true;
    case MDB_DOUBLE:
        if (!need(8)) return false;
        *out = QVariant(qFromLittleEndian<double>(p));
        return true;
    case MDB_DATETIME:
        if (!need(8)) return false;
        *out = jetDate(qFromLittleEndian<double>(p));
        return true;
    case MDB_NUMERIC: {
        if (!need(17)) return false;
        char *s = mdb_numeric_to_string(r.mdb, f.start, col->col_scale, col->col_prec);
        if (!s) return false;
        bool ok = false;
        const double d = QByteArray(s).toDouble(&ok);
        g_free(s);
        *out = ok ? QVariant(d) : QVariant();
        return ok;
    }
    case MDB_TEXT:
        *out = QVariant(r.text(p, size_t(f.siz)));
        return true;
    case MDB_MEMO: {
        QByteArray bytes;
        if (!r.longValue(f.start, f.siz, &bytes))
            return false;
        *out = QVariant(r.text(reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size())));
        return true;
    }
    case MDB_OLE: {
        QByteArray bytes;
        if (!r.longValue(f.start, f.siz, &bytes))
            return false;
        *out = QVariant(bytes);
        return true;
    }
    case MDB_REPID: {
        if (!need(16)) return false;
        const QUuid id(qFromLittleEndian<quint32>(p), qFromLittleEndian<quint16>(p + 4), qFromLittleEndian<quint16>(p + 6),
                       p[8], p[9], p[10], p[11], p[12], p[13], p[14], p[15]);
        *out = QVariant(id.toString(QUuid::WithBraces).toUpper());
        return true;
    }
    default:  // binary and anything unknown: the bytes as they are
        *out = QVariant(QByteArray(reinterpret_cast<const char *>(p), f.siz));
        return true;
    }
}

void readIndexes(const Reader &r, MdbTableDef *t, Table *table)
{
    mdb_read_indices(t);
    if (!t->indices)
        return;
    for (guint i = 0; i < t->indices->len; ++i) {
        const auto *ix = static_cast<const MdbIndex *>(g_ptr_array_index(t->indices, i));
        // Logical indexes of relationships share another index's keys and have none
        // of their own here.
        if (ix->num_keys == 0)
            continue;
        Index index;
        index.name = r.name(ix->name);
        index.primary = ix->index_type == 1;
        index.unique = index.primary || (ix->flags & MDB_IDX_UNIQUE);
        const unsigned keys = qMin(ix->num_keys, unsigned(MDB_MAX_IDX_COLS));
        for (unsigned k = 0; k < keys; ++k) {
            // Key columns are 1-based column numbers.
            const int number = ix->key_col_num[k] - 1;
            const MdbColumn *found = nullptr;
            for (guint c = 0; c < t->columns->len && !found; ++c) {
                const auto *col = static_cast<const MdbColumn *>(g_ptr_array_index(t->columns, c));
                if (col->col_num == number)
                    found = col;
            }
            if (!found && number >= 0 && guint(number) < t->columns->len)
                found = static_cast<const MdbColumn *>(g_ptr_array_index(t->columns, guint(number)));
            if (!found)
                throw Failure{QStringLiteral("el índice \"%1\" de la tabla \"%2\" nombra una columna que no existe")
                                  .arg(index.name, table->name)};
            index.columns << r.name(found->name);
            index.descending << (ix->key_col_order[k] == MDB_DESC);
        }
        table->indexes << index;
    }
}

Table readTable(const Reader &r, MdbCatalogEntry *entry)
{
    Table table;
    table.name = r.name(entry->object_name);
    TableDef t(mdb_read_table(entry));
    if (!t || !mdb_read_columns(t.get()) || !t->columns)
        throw Failure{corrupt(table.name)};
    const guint ncols = t->columns->len;
    if (ncols == 0 || ncols > MDB_MAX_COLS)
        throw Failure{corrupt(table.name)};
    std::vector<const MdbColumn *> cols(ncols);
    for (guint c = 0; c < ncols; ++c) {
        cols[c] = static_cast<const MdbColumn *>(g_ptr_array_index(t->columns, c));
        table.columns << Column{r.name(cols[c]->name), columnType(cols[c]->col_type)};
    }
    readIndexes(r, t.get(), &table);

    std::vector<MdbField> fields(MDB_MAX_COLS + 1);
    mdb_rewind_table(t.get());
    while (mdb_fetch_row(t.get())) {
        // mdb_fetch_row leaves the row's data page in pg_buf and cur_row one past it;
        // cracking the row again gives each field's place and its null flag, which
        // libmdb's bound strings do not tell apart from an empty text.
        int start = 0;
        size_t size = 0;
        if (t->cur_row == 0 || mdb_find_row(r.mdb, int(t->cur_row - 1), &start, &size) != 0)
            throw Failure{corrupt(table.name)};
        start &= kRowOffsetMask;
        if (size == 0 || size_t(start) + size > size_t(r.pageSize()))
            throw Failure{corrupt(table.name)};
        const int n = mdb_crack_row(t.get(), start, size, fields.data());
        if (n < 0 || n > MDB_MAX_COLS)
            throw Failure{corrupt(table.name)};
        QVariantList row(static_cast<qsizetype>(ncols));
        for (int i = 0; i < n; ++i) {
            const MdbField &f = fields[size_t(i)];
            if (f.colnum < 0 || guint(f.colnum) >= ncols)
                continue;
            if (!fieldValue(r, cols[size_t(f.colnum)], f, &row[f.colnum]))
                throw Failure{corrupt(table.name)};
        }
        table.rows << row;
    }
    // The table definition counts its rows: fewer found means pages are missing.
    if (quint64(table.rows.size()) < quint64(t->num_rows))
        throw Failure{QStringLiteral("faltan filas de la tabla \"%1\" (hay %2 de %3); el archivo está incompleto o dañado")
                          .arg(table.name).arg(table.rows.size()).arg(t->num_rows)};
    return table;
}

// Whether every row that the catalog table's definition counts can be read.
bool catalogComplete(MdbCatalogEntry *objects)
{
    TableDef t(mdb_read_table(objects));
    if (!t || !mdb_read_columns(t.get()))
        return false;
    unsigned found = 0;
    mdb_rewind_table(t.get());
    while (found < t->num_rows && mdb_fetch_row(t.get()))
        ++found;
    return found == t->num_rows;
}

Database readAll(const QString &mdbPath)
{
    Handle mdb(mdb_open(QFile::encodeName(mdbPath).constData(), MDB_NOFLAGS));
    if (!mdb || !mdb->f || !mdb->fmt)
        throw Failure{QStringLiteral("%1 no es una base de datos de Access válida").arg(QDir::toNativeSeparators(mdbPath))};

    Reader r;
    r.mdb = mdb.get();
    r.jet3 = mdb->f->jet_version == MDB_VER_JET3;
    // Jet 3 text is in the file's code page, Jet 4 text in UTF-16.
    const QByteArray charset = r.jet3 ? jet3Charset(mdb->f->code_page) : QByteArrayLiteral("UCS-2LE");
    if (r.jet3) {
        r.codePage = std::make_unique<CodePage>(charset);
        if (!r.codePage->valid())
            throw Failure{QStringLiteral("falta la conversión de texto %1").arg(QString::fromLatin1(charset))};
    }
    // libmdb converts names with a charset it takes from the environment; make it
    // UTF-8 from the file's own encoding whatever the environment says.
    mdb_iconv_close(mdb.get());
    mdb->iconv_in = iconv_open("UTF-8", charset.constData());
    mdb->iconv_out = iconv_open(charset.constData(), "UTF-8");

    GPtrArray *catalog = mdb_read_catalog(mdb.get(), MDB_TABLE);
    if (!catalog)
        throw Failure{QStringLiteral("no se puede leer el catálogo de %1").arg(QDir::toNativeSeparators(mdbPath))};
    // The catalog is the table MSysObjects, which lists itself. libmdb stops reading it
    // quietly at a missing page: all of its rows must have been found.
    MdbCatalogEntry *objects = nullptr;
    for (guint i = 0; i < catalog->len && !objects; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(catalog, i));
        if (entry && entry->object_type == MDB_TABLE && qstrcmp(entry->object_name, "MSysObjects") == 0)
            objects = entry;
    }
    if (!objects || !catalogComplete(objects))
        throw Failure{QStringLiteral("el catálogo de %1 está incompleto o dañado").arg(QDir::toNativeSeparators(mdbPath))};

    Database db;
    for (guint i = 0; i < catalog->len; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(catalog, i));
        if (!entry || entry->object_type != MDB_TABLE || !mdb_is_user_table(entry))
            continue;
        if (QByteArray(entry->object_name).startsWith("MSys"))
            continue;
        db.tables << readTable(r, entry);
    }
    return db;
}

// Reads in this process, one reader at a time.
std::optional<Database> readHere(const QString &mdbPath, QString *why)
{
    QMutexLocker lock(&libmdbLock());
    try {
        return readAll(mdbPath);
    } catch (const Failure &f) {
        *why = f.message;
    } catch (const std::bad_alloc &) {
        *why = QStringLiteral("no hay memoria suficiente");
    }
    return std::nullopt;
}

} // namespace

int readForAnother(const QString &mdbPath)
{
    // The reply goes to the standard output as it was when the reader started; libmdb
    // writes warnings on damaged data by the million: they go nowhere.
    const int reply = ::dup(STDOUT_FILENO);
    const int devNull = ::open("/dev/null", O_WRONLY);
    if (reply < 0 || devNull < 0)
        return 2;
    ::dup2(devNull, STDOUT_FILENO);
    ::dup2(devNull, STDERR_FILENO);
    QByteArray out;
    {
        QDataStream s(&out, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_6_0);
        QString why;
        const std::optional<Database> db = readHere(mdbPath, &why);
        if (db)
            s << quint8(1) << *db;
        else
            s << quint8(0) << why;
        s << kEndOfReply;
    }
    const char *p = out.constData();
    qsizetype left = out.size();
    while (left > 0) {
        const ssize_t n = ::write(reply, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return 1;
        p += n;
        left -= n;
    }
    return 0;
}

} // namespace jet
