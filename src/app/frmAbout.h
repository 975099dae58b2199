#pragma once

#include "forms/Form.h"
#include "settings/Registry.h"

#include <QString>
#include <cstdint>

class QLabel;
class QPushButton;

namespace app {

// The about box: the program's title, version and description, and a button that starts the
// System Information tool when the settings store says where it is.
class frmAbout : public forms::Form {
    Q_OBJECT
public:
    frmAbout();

    // Where the settings store names the System Information tool: its full path, or the folder that
    // holds "MSINFO32.EXE".
    static const QString kSysInfoKey;         // "SOFTWARE\Microsoft\Shared Tools\MSINFO"
    static const QString kSysInfoValue;       // "PATH"
    static const QString kSysInfoFolderKey;   // "SOFTWARE\Microsoft\Shared Tools Location"
    static const QString kSysInfoFolderValue; // "MSINFO"

    // Starts the System Information tool, or says that it is unavailable.
    void StartSysInfo();
    // Reads a text value of the settings store, opening the key for reading only. -1 when the value
    // was read (result holds it, without a stored terminator), 0 otherwise (result empty).
    static int16_t GetKeyValue(settings::HKEY root, const QString& keyPath, const QString& valueName,
                               QString& result);

    void cmdOK_Click();
    void cmdSysInfo_Click();

protected:
    void Form_Load() override;
    void paintEvent(QPaintEvent* e) override;

private:
    QLabel* picIcon_;
    QLabel* lblTitle_;
    QLabel* lblVersion_;
    QLabel* lblDescription_;
    QLabel* lblDisclaimer_;
    QPushButton* cmdOK_;
    QPushButton* cmdSysInfo_;
};

} // namespace app
