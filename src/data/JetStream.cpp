/*
 * Writes a Database to a QDataStream and reads it back in the same field order. The order is a
 * table count, then for each table its name, its counted columns (name, and type as qint32), its
 * counted indexes, and its rows. readDatabase must mirror operator<< field for field, so a change
 * to one side needs the same change to the other.
 */
#include "data/JetStream.h"

namespace jet {

QDataStream &operator<<(QDataStream &s, const Database &db)
{
    s << qint32(db.tables.size());
    for (const Table &t : db.tables) {
        s << t.name << qint32(t.columns.size());
        for (const Column &c : t.columns)
            s << c.name << qint32(c.type);
        s << qint32(t.indexes.size());
        for (const Index &ix : t.indexes)
            s << ix.name << ix.columns << ix.descending << ix.unique << ix.primary;
        s << t.rows;
    }
    return s;
}

void readDatabase(QDataStream &s, Database *db)
{
    qint32 tables = 0;
    s >> tables;
    // Each loop also ends as soon as the stream reports a failed read, so a bad count stops
    // reading once the data runs out.
    for (qint32 i = 0; i < tables && s.status() == QDataStream::Ok; ++i) {
        Table t;
        qint32 columns = 0, indexes = 0;
        s >> t.name >> columns;
        for (qint32 c = 0; c < columns && s.status() == QDataStream::Ok; ++c) {
            Column col;
            qint32 type = 0;
            s >> col.name >> type;
            // The stored qint32 is cast back as it stands, with no check against ColumnType's
            // values.
            col.type = ColumnType(type);
            t.columns << col;
        }
        s >> indexes;
        for (qint32 k = 0; k < indexes && s.status() == QDataStream::Ok; ++k) {
            Index ix;
            s >> ix.name >> ix.columns >> ix.descending >> ix.unique >> ix.primary;
            t.indexes << ix;
        }
        s >> t.rows;
        db->tables << t;
    }
}
} // namespace jet
