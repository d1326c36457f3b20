#include "server/core/LineSign.h"
#include "server/core/SchemaResource.h"

#include <QByteArray>

#include <deque>

namespace srv {

const std::vector<SchemaFile> &embeddedSchema()
{
    static std::deque<QByteArray> texts;
    static const std::vector<SchemaFile> files = [] {
        // The marker stands on a line of its own; the columns' text brings
        // its own indentation and line ends.
        const QByteArray marker("    {LineFigures}\n");
        const QByteArray figures = linesign::lineFiguresSql().toUtf8();
        std::vector<SchemaFile> out;
        for (const SchemaFile &f : schemaSources()) {
            texts.push_back(QByteArray(f.sql).replace(marker, figures));
            out.push_back({f.name, texts.back().constData()});
        }
        return out;
    }();
    return files;
}

} // namespace srv
