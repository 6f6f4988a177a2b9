#include "chartplugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

namespace norq::ui::charts {

namespace {

struct Loaded {
    ChartPlugin* plugin = nullptr;
    QString problem;
};

// The installed plugin sits in the package's folder under the library folder, found from the
// program's own folder so that the installed tree can move; a program run from its build folder
// finds the one built beside it.
QStringList pluginFolders() {
    return {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(NORQ_PLUGIN_RELATIVE_DIR)),
            QStringLiteral(NORQ_PLUGIN_BUILD_DIR)};
}

Loaded load() {
    Loaded loaded;
    QStringList problems;
    for (const QString& folder : pluginFolders()) {
        const QString file = QDir(folder).filePath(QStringLiteral(NORQ_CHART_PLUGIN_FILE));
        if (!QFileInfo::exists(file)) {
            continue;
        }
        // Kept for the rest of the run: the plugin's code is in use until the program ends.
        auto* loader = new QPluginLoader(file, qApp);
        if (auto* plugin = qobject_cast<ChartPlugin*>(loader->instance())) {
            loaded.plugin = plugin;
            return loaded;
        }
        problems << loader->errorString();
        delete loader;
    }
    loaded.problem = problems.isEmpty()
                         ? QStringLiteral("%1 is not installed in %2")
                               .arg(QStringLiteral(NORQ_CHART_PLUGIN_FILE), pluginFolders().first())
                         : problems.join(QStringLiteral("; "));
    return loaded;
}

const Loaded& loaded() {
    static const Loaded once = load();
    return once;
}

} // namespace

ChartPlugin* chartPlugin() {
    return loaded().plugin;
}

QString chartPluginProblem() {
    return loaded().problem;
}

} // namespace norq::ui::charts
