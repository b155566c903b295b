#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QKeyEvent;

// Sees every key press of the application before the focused item does, while installed.
// A handler that answers true consumes the press; any other press goes on unchanged. This
// is how window-wide keys (undo, co-pilot, the palette's keys) work whatever has focus.
//
// From QML: `KeyMonitor { enabled: palette.visible; keys: [Qt.Key_Return]; onPressed: (key) => … }`
// consumes the listed keys (with any modifiers) while enabled. With a `window`, only presses
// in that window count: the keys of one window never act from another. With
// `yieldsToPopups`, a press made while the keys are in a popup (a sheet, dialog or menu) is
// left to it.
class KeyMonitor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool enabled READ isInstalled WRITE setEnabled NOTIFY enabledChanged FINAL)
    Q_PROPERTY(QList<int> keys READ keys WRITE setKeys NOTIFY keysChanged FINAL)
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged FINAL)
    Q_PROPERTY(bool yieldsToPopups READ yieldsToPopups WRITE setYieldsToPopups NOTIFY yieldsToPopupsChanged FINAL)

public:
    using Handler = std::function<bool(const QKeyEvent &)>;

    explicit KeyMonitor(QObject *parent = nullptr);
    KeyMonitor(Handler handler, QObject *parent);
    ~KeyMonitor() override;

    bool isInstalled() const { return m_installed; }
    void install();
    void remove();
    void setEnabled(bool enabled) { enabled ? install() : remove(); }

    QList<int> keys() const { return m_keys; }
    void setKeys(const QList<int> &keys);
    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);
    bool yieldsToPopups() const { return m_yieldsToPopups; }
    void setYieldsToPopups(bool yields);

    // Whether the item with keyboard focus takes typed text (an editable text field).
    static bool focusTakesText();
    // Whether the item with keyboard focus sits in a popup (a sheet, dialog or menu): the
    // keys typed there are the popup's, not the screen's behind it.
    static bool focusInPopup();

signals:
    void enabledChanged();
    void keysChanged();
    void windowChanged();
    void yieldsToPopupsChanged();
    void pressed(int key, int modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handle(const QKeyEvent &event);

    Handler m_handler;
    QList<int> m_keys;
    QPointer<QWindow> m_window;
    bool m_windowSet = false;
    bool m_installed = false;
    bool m_yieldsToPopups = false;
};
