/*
 * Keeps one maker per kind of graph window in a map shared by the whole program; Create looks the
 * kind up through Find and turns a failure into an error.
 */
#include "data/GraphWindowMakers.h"

#include "vb/AppError.h"

#include <QString>
#include <map>

namespace data {

namespace {
std::map<GraphWindowMakers::Kind, GraphWindowMakers::Maker>& makers() {
    // Built on first use, so a kind can register even during static initialization.
    static std::map<GraphWindowMakers::Kind, GraphWindowMakers::Maker> m;
    return m;
}

QString kindName(GraphWindowMakers::Kind kind) {
    switch (kind) {
    case GraphWindowMakers::Kind::Graph2D:
        return QStringLiteral("frmGraph");
    case GraphWindowMakers::Kind::Graph3D:
        return QStringLiteral("frmgraph3d");
    case GraphWindowMakers::Kind::TimeSeries:
        break;
    }
    return QStringLiteral("frmGraph2");
}
} // namespace

void GraphWindowMakers::Register(Kind kind, Maker maker) {
    makers()[kind] = std::move(maker);
}

void GraphWindowMakers::Unregister(Kind kind) {
    makers().erase(kind);
}

const GraphWindowMakers::Maker* GraphWindowMakers::Find(Kind kind) {
    const auto it = makers().find(kind);
    // An entry without a create function counts as none. The pointer leads into the map and ends
    // with Unregister.
    return it == makers().end() || !it->second.create ? nullptr : &it->second;
}

forms::Form* GraphWindowMakers::Create(Kind kind) {
    const Maker* maker = Find(kind);
    forms::Form* form = maker ? maker->create() : nullptr;
    // A maker that returns null fails like a missing one.
    if (!form)
        throw vb::AppError(vb::err::CannotCreateObject,
                           QStringLiteral("The graph window %1 cannot be created.").arg(kindName(kind)));
    return form;
}

} // namespace data
