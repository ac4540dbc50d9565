#pragma once
// The text tool's dialog: the text, the letter spacing and the laser-font
// folder, or a TrueType family with its style, em size and flattening, whose
// outline the preview shows. On OK the preview's outline is handed to the
// tool together with the fields. The family, the size and the laser-font
// folder are remembered in the profile.

#include "editor/dialogs/TextOutline.h"
#include "platform/widgets/COperationParamDlg.h"

#include <vector>

class CImageStatic;
class CTextTool;
class QCheckBox;
class QLabel;
class QListWidget;
class QSlider;

class CTextDlg : public COperationParamDlg {
public:
    enum {
        IDD = 134,
        IDC_FONT = 1003,
        IDC_BROWSE = 1004,
        IDC_TEXT = 1005,
        IDC_SPACING = 1006,
        IDC_SIZEX = 1053,
        IDC_SIZEY = 1054,
        IDC_TTF = 1231,
        IDC_FAMILY = 1246,
        IDC_FLATNESS = 1247,
        IDC_FLATNESS_VALUE = 1248,
        IDC_SIZE = 1249,
        IDC_SIZE_VALUE = 1250,
        IDC_PREVIEW = 1251,
        IDC_STYLE = 1252,
        IDC_PREVIEW_NOTE = 1258,
    };
    static constexpr int kMinSize = 10, kMaxSize = 200;
    static constexpr int kMinFlatness = 1, kMaxFlatness = 150;

    explicit CTextDlg(CTextTool* tool, QWidget* parent = nullptr);

    // The laser-font folder used when none is stored: the data folder's
    // "Font/mir.outl/".
    static QString DefaultLaserFont();

    // Repaints the preview with the text as typed: with TrueType in the
    // chosen family, style, size and flattening, otherwise in the laser font
    // of the Font field with the letter space.
    void UpdatePreview();

    CTextTool* m_pTool;
    QString m_strText = QStringLiteral("Laser");
    QString m_strFont;
    double m_dSpacing = 0.1;
    double m_dSizeX = 0.5;
    double m_dSizeY = 0.5;
    int m_nFlatness = 100; // hundredths of a pixel
    int m_nSize;           // em size of the TrueType outline in pixels
    int m_nTTF = 0;
    std::vector<OutlinePoint> m_outline; // handed over on OK with TrueType on

    QCheckBox* ttfCheck() const { return m_ttf; }
    QListWidget* familyList() const { return m_family; }
    QListWidget* styleList() const { return m_style; }
    QSlider* sizeSlider() const { return m_size; }
    QSlider* flatnessSlider() const { return m_flatness; }
    QLabel* sizeValue() const { return m_sizeValue; }
    QLabel* flatnessValue() const { return m_flatnessValue; }
    CImageStatic* preview() const { return m_preview; }
    QLabel* previewNote() const { return m_previewNote; }
    QPushButton* browseButton() const { return m_browse; }

protected:
    void DoDataExchange(Ddx& dx) override;
    void OnInitDialog() override;
    void accept() override;

private:
    void OnSelchangeFamily();
    void OnHScroll(QSlider* slider);
    void OnUseTTF();
    void OnBrowseLaserFont();
    // Enables the TrueType controls as the check box says.
    void ShowTrueTypeState();

    QCheckBox* m_ttf;
    QListWidget* m_family;
    QListWidget* m_style;
    QSlider* m_size;
    QSlider* m_flatness;
    QLabel* m_sizeValue;
    QLabel* m_flatnessValue;
    CImageStatic* m_preview;
    QLabel* m_previewNote;
    QPushButton* m_browse;
};
