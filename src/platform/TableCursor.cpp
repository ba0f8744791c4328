#include "platform/TableCursor.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
QString quoted(const QString &name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

bool sameKey(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return false;
    const bool aText = a.typeId() == QMetaType::QString;
    const bool bText = b.typeId() == QMetaType::QString;
    if (aText || bText)
        return a.toString() == b.toString();
    return a.toDouble() == b.toDouble();
}
} // namespace

TableCursor::TableCursor(QSqlDatabase db, QString table, ErrorHandler onError)
    : m_db(std::move(db))
    , m_table(std::move(table))
    , m_onError(std::move(onError))
{
    m_orderBy = QStringLiteral("rowid");
    reload();
}

void TableCursor::fail(const QString &message) const
{
    if (m_onError)
        m_onError(QStringLiteral("%1: %2").arg(m_table, message));
}

bool TableCursor::selectIndex(const QString &indexName)
{
    QSqlQuery owner(m_db);
    owner.prepare(QStringLiteral("SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = ?"));
    owner.addBindValue(indexName);
    if (!owner.exec() || !owner.next() || owner.value(0).toString() != m_table) {
        fail(QStringLiteral("no existe el índice %1").arg(indexName));
        return false;
    }
    QSqlQuery info(m_db);
    if (!info.exec(QStringLiteral("PRAGMA index_xinfo(%1)").arg(quoted(indexName)))) {
        fail(info.lastError().text());
        return false;
    }
    QStringList keys;
    QStringList order;
    while (info.next()) {
        if (info.value(QStringLiteral("key")).toInt() == 0)
            continue;
        const QString col = info.value(QStringLiteral("name")).toString();
        keys << col;
        order << quoted(col) + (info.value(QStringLiteral("desc")).toInt() ? QStringLiteral(" DESC") : QString());
    }
    order << QStringLiteral("rowid");
    m_index = indexName;
    m_keyColumns = keys;
    m_orderBy = order.join(QStringLiteral(", "));
    reload();
    return true;
}

void TableCursor::reload()
{
    m_rows.clear();
    m_rowIds.clear();
    m_pos = -1;
    m_editing = false;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY %2").arg(quoted(m_table), m_orderBy))) {
        fail(q.lastError().text());
        return;
    }
    const QSqlRecord rec = q.record();
    m_columns.clear();
    for (int i = 1; i < rec.count(); ++i)
        m_columns << rec.fieldName(i);
    while (q.next()) {
        m_rowIds.push_back(q.value(0).toLongLong());
        QVariantList row;
        row.reserve(m_columns.size());
        for (int i = 1; i < rec.count(); ++i)
            row << q.value(i);
        m_rows.push_back(std::move(row));
    }
}

void TableCursor::moveFirst() { m_pos = m_rows.empty() ? -1 : 0; m_editing = false; }
void TableCursor::moveLast() { m_pos = int(m_rows.size()) - 1; m_editing = false; }

void TableCursor::moveNext()
{
    m_editing = false;
    if (m_pos >= 0 && m_pos < int(m_rows.size()))
        ++m_pos;
}

bool TableCursor::seek(const QVariant &key)
{
    m_editing = false;
    m_pos = -1;
    if (m_keyColumns.isEmpty()) {
        fail(QStringLiteral("búsqueda sin índice seleccionado"));
        return false;
    }
    const int c = column(m_keyColumns.first());
    if (c < 0)
        return false;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (sameKey(m_rows[i][c], key)) {
            m_pos = int(i);
            return true;
        }
    }
    return false;
}

int TableCursor::recordCount() const { return int(m_rows.size()); }

int TableCursor::column(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    fail(QStringLiteral("no existe el campo %1").arg(name));
    return -1;
}

QVariant TableCursor::field(const QString &name) const
{
    const int c = column(name);
    if (c < 0)
        return {};
    if (noMatch()) {
        fail(QStringLiteral("no hay registro actual al leer %1").arg(name));
        return {};
    }
    return m_editing ? m_editBuffer[c] : m_rows[size_t(m_pos)][c];
}

void TableCursor::edit()
{
    if (noMatch()) {
        fail(QStringLiteral("no hay registro actual para modificar"));
        return;
    }
    m_editing = true;
    m_editBuffer = m_rows[size_t(m_pos)];
}

void TableCursor::setField(const QString &name, const QVariant &value)
{
    const int c = column(name);
    if (c < 0)
        return;
    if (!m_editing) {
        fail(QStringLiteral("escritura de %1 sin edición").arg(name));
        return;
    }
    m_editBuffer[c] = value;
}

bool TableCursor::update(QString *error)
{
    if (!m_editing) {
        fail(QStringLiteral("actualización sin edición"));
        return false;
    }
    QStringList sets;
    for (const QString &c : m_columns)
        sets << quoted(c) + QStringLiteral(" = ?");
    const qint64 rowId = m_rowIds[size_t(m_pos)];
    QString message;
    bool ok = m_db.transaction();
    if (ok) {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quoted(m_table), sets.join(QStringLiteral(", "))));
        for (const QVariant &v : m_editBuffer)
            q.addBindValue(v);
        q.addBindValue(rowId);
        ok = q.exec() && q.numRowsAffected() == 1;
        if (!ok)
            message = q.lastError().text();
        if (ok)
            ok = m_db.commit();
        if (!ok) {
            if (message.isEmpty())
                message = m_db.lastError().text();
            m_db.rollback();
        }
    } else {
        message = m_db.lastError().text();
    }
    m_editing = false;
    reload();
    // Stay on the row that was written, at its new place in the index order.
    for (size_t i = 0; i < m_rowIds.size(); ++i)
        if (m_rowIds[i] == rowId)
            m_pos = int(i);
    if (!ok && error)
        *error = message;
    return ok;
}
