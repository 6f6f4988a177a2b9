#include "app/appicon.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using norq::app::applicationIcon;

namespace {

QImage render(const QIcon& icon, int size) {
    return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
           file.write(content) == content.size();
}

} // namespace

class TestAppIcon : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        QIcon::setThemeSearchPaths({});
        QIcon::setThemeName(QString());
    }

    // Without an installed theme icon the bundled SVG is drawn, at any size: four cells of the
    // runner grid on a dark tile. A missing SVG plugin or resource leaves the icon empty.
    void bundledImageWithoutTheme() {
        QIcon::setThemeSearchPaths({});
        QIcon::setThemeName(QString());
        const QIcon icon = applicationIcon();
        QVERIFY(!icon.isNull());
        for (int size : {16, 48, 256}) {
            const QImage image = render(icon, size);
            QCOMPARE(image.size(), QSize(size, size));
        }
        const QImage image = render(icon, 128);
        QCOMPARE(image.pixelColor(40, 40), QColor(0xdd, 0xdd, 0xdd));
        QCOMPARE(image.pixelColor(88, 40), QColor(0xff, 0x00, 0x00));
        QCOMPARE(image.pixelColor(50, 100), QColor(0xff, 0xff, 0x00));
        QCOMPARE(image.pixelColor(88, 88), QColor(0xff, 0x00, 0x00));
        QCOMPARE(image.pixelColor(64, 64), QColor(0x1f, 0x3a, 0x5f));
        // The rounded corners are transparent.
        QCOMPARE(image.pixelColor(1, 1).alpha(), 0);
    }

    // An icon installed in the theme under the application id comes first, so the windows show
    // what the desktop's menus show.
    void themeImageFirst() {
        QTemporaryDir themes;
        QVERIFY(themes.isValid());
        QVERIFY(writeFile(themes.filePath(QStringLiteral("hicolor/index.theme")),
                          "[Icon Theme]\nName=Hicolor\nDirectories=scalable/apps\n\n"
                          "[scalable/apps]\nSize=128\nMinSize=8\nMaxSize=512\nType=Scalable\n"));
        QVERIFY(
            writeFile(themes.filePath(QStringLiteral("hicolor/scalable/apps/" NORQ_APP_ID ".svg")),
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" "
                      "viewBox=\"0 0 16 16\"><rect width=\"16\" height=\"16\" fill=\"#00ff00\"/></svg>\n"));
        QIcon::setThemeSearchPaths({themes.path()});
        QIcon::setThemeName(QStringLiteral("hicolor"));

        const QImage image = render(applicationIcon(), 64);
        QCOMPARE(image.pixelColor(32, 32), QColor(0x00, 0xff, 0x00));
        QCOMPARE(image.pixelColor(1, 1), QColor(0x00, 0xff, 0x00));
    }
};

QTEST_MAIN(TestAppIcon)
#include "tst_appicon.moc"
