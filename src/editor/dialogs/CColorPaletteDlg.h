#pragma once
// The palette editor: a modeless window that edits one entry of the palette
// strip's colour buffer, its six laser channel levels and its canvas colour,
// live in the engine, and clears, opens and saves the whole buffer as a
// palette file. Cancel (or the close box) puts the entry back as it was when
// the window opened; OK and File > Exit keep what was sent. The window deletes
// itself when it closes; several may be open at once, one per double click.

#include <QDialog>
#include <QPointer>

#include <array>
#include <cstdint>

class CColorPalette;
class Ddx;
class QAction;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;
class ParamUpDown;

class CColorPaletteDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 168;
    static constexpr int kChannels = 6;
    // Control ids of the six rows, top to bottom.
    static constexpr std::array<int, kChannels> kEditIds = {1118, 1120, 1122, 1124, 1126, 1128};
    static constexpr std::array<int, kChannels> kSpinIds = {1119, 1121, 1123, 1125, 1127, 1129};
    static constexpr std::array<int, kChannels> kProgressIds = {1130, 1131, 1132, 1133, 1134, 1135};
    static constexpr std::array<int, kChannels> kScrollIds = {1213, 1214, 1215, 1216, 1217, 1218};
    static constexpr int IDC_RGB = 1225;
    static constexpr int ID_PALETTE_NEW = 32861;
    static constexpr int ID_PALETTE_OPEN = 32863;
    static constexpr int ID_PALETTE_SAVE = 32865;
    static constexpr int ID_PALETTE_EXIT = 32866;

    // Reads the entry from the engine and shows the window.
    CColorPaletteDlg(CColorPalette* palette, int index);
    ~CColorPaletteDlg() override;

    // The controls of row 0..5.
    QLineEdit* edit(int row) const { return m_edits.at(std::size_t(row)); }
    ParamUpDown* spin(int row) const { return m_spins.at(std::size_t(row)); }
    QProgressBar* progress(int row) const { return m_progress.at(std::size_t(row)); }
    QScrollBar* scrollBar(int row) const { return m_scrollBars.at(std::size_t(row)); }
    QPushButton* rgbButton() const { return m_rgbButton; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    // The File menu's commands by id (New, Open, Save, Exit).
    QAction* menuAction(int id) const;

    void OnChangeChannel(int row);
    // A scroll bar of row moved to position.
    void OnHScroll(int row, int position);
    void OnRgb();
    // Takes the channels and sends the entry; false (nothing sent) when a
    // channel was refused.
    bool Apply();
    void OnPaletteNew();
    void OnPaletteOpen();
    void OnPaletteSave();
    void OnPaletteExit();
    // Puts the entry back as it was when the window opened, then closes.
    void OnCancel();

    QPointer<CColorPalette> m_pPalette;
    int m_nBuffer = 0;
    int m_nIndex = 0;
    std::array<std::uint8_t, kChannels> m_origChannel{};
    std::array<std::uint8_t, 3> m_origRGB{};
    std::array<std::uint8_t, 3> m_rgb{};
    std::array<std::uint8_t, kChannels> m_channel{};

protected:
    void accept() override;
    void reject() override;

private:
    void buildControls();
    void OnInitDialog();
    bool UpdateData(bool saveAndValidate);
    void DoDataExchange(Ddx& dx);
    // Sends one entry to the engine and repaints what shows the palette.
    void sendEntry(const std::array<std::uint8_t, 3>& rgb,
                   const std::array<std::uint8_t, kChannels>& channel);
    void paletteChanged();
    void moveIndicators(int row);
    QString paletteFolder() const;

    std::array<QLineEdit*, kChannels> m_edits{};
    std::array<ParamUpDown*, kChannels> m_spins{};
    std::array<QProgressBar*, kChannels> m_progress{};
    std::array<QScrollBar*, kChannels> m_scrollBars{};
    QPushButton* m_rgbButton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    std::array<QAction*, 4> m_actions{};
    // Set while the dialog writes its own controls, so that their change
    // signals do not feed back into the engine.
    bool m_bShowing = false;
    bool m_bApplying = false;
};
