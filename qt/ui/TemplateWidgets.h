// Builds the controls of a dialog template as Qt widgets on a parent widget.
#pragma once

#include "DialogTemplates.h"

#include <QFont>
#include <QPointer>
#include <QRadioButton>
#include <QRect>
#include <QSize>

#include <map>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QLineEdit;
class QPushButton;
class QWidget;

// An auto radio button of a template. The arrow keys move through its group in template order,
// round from the last button to the first, and check the button they reach, whether or not one was
// checked before. (Qt moves by geometry, so Left and Right find nothing in a column, and checks only
// when the button left was checked.) A screen reader reads it as a radio button of the group named by
// the group box around it.
class CTemplateRadioButton : public QRadioButton {
    Q_OBJECT
public:
    using QRadioButton::QRadioButton;

    // The group box whose caption names the button's group; nullptr for none.
    QWidget* GetGroupLabel() const { return m_pGroupLabel; }
    void SetGroupLabel(QWidget* pLabel) { m_pGroupLabel = pLabel; }

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    QPointer<QWidget> m_pGroupLabel;
};

class CTemplateWidgets {
public:
    CTemplateWidgets() = default;
    CTemplateWidgets(const CTemplateWidgets&) = delete;
    CTemplateWidgets& operator=(const CTemplateWidgets&) = delete;

    // Creates every control of tmpl as a child of pParent, in template order; call once.
    // Widgets belong to pParent (Qt parent ownership).
    void Create(QWidget* pParent, const CDialogTemplate& tmpl);
    bool IsCreated() const { return m_pTemplate != nullptr; }

    // The control with this id; nullptr for none (or IDC_STATIC).
    QWidget* GetDlgItem(int nId) const;
    QAbstractButton* GetButton(int nId) const;
    QLineEdit* GetEdit(int nId) const;
    // Every widget in template order, IDC_STATIC ones included.
    const std::vector<QWidget*>& GetItems() const { return m_items; }
    // The DEFPUSHBUTTON of the template, or nullptr.
    QPushButton* GetDefaultButton() const { return m_pDefault; }
    // The first control with WS_TABSTOP, in template order, or nullptr.
    QWidget* GetFirstTabStop() const;

    // The ids of the radio buttons of the group that starts at nIdFirst: from it up to the next
    // control with WS_GROUP, or the end of the template; empty when nIdFirst is no radio button.
    std::vector<int> GetRadioGroup(int nIdFirst) const;
    // Checks the button at position nIndex of that group and clears the others; none for any
    // other index.
    void SetRadioGroupCheck(int nIdFirst, int nIndex);
    // Position of the checked button in that group, -1 when none is checked.
    int GetRadioGroupCheck(int nIdFirst) const;

    // Client size of the template in pixels (the board form is 480 x 392).
    QSize GetTemplateSizePx() const;
    // Template rectangle of an item, converted to pixels.
    static QRect ItemRectPx(const CDialogItemTemplate& item);
    static QSize TemplateSizePx(const CDialogTemplate& tmpl);
    // The font controls use: the template's face if this system has it, otherwise the
    // application's default sans family ("MS Sans Serif" is not on Linux), at the template's point
    // size, made a little smaller where needed so that its base unit is no wider than the 6 pixels
    // the dialog units are converted with (DejaVu Sans: 10 px instead of 11). Single-line static
    // texts and read-only number boxes that still do not fit grow sideways rather than clip.
    static QFont TemplateFont(const CDialogTemplate& tmpl);
    // Horizontal dialog base unit of a font: its average alphabet width, rounded.
    static int BaseUnitX(const QFont& font);

private:
    static QFont ResolveTemplateFont(const CDialogTemplate& tmpl);
    // Edit boxes and radio buttons are named (edits) or labelled (radios) by the group box around them.
    void LabelByTheirGroups(const CDialogTemplate& tmpl);

    const CDialogTemplate* m_pTemplate = nullptr;
    std::vector<QWidget*> m_items;
    std::map<int, QWidget*> m_byId;
    QPushButton* m_pDefault = nullptr;
};
