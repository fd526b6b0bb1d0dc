// Our small modal-dialog framework: dialogs built from templates, with two-way data exchange.
#pragma once

#include "TemplateWidgets.h"

#include <QDialog>

#include <cstdint>

class CDialog;
class QLineEdit;

// One run of DoDataExchange: the direction, the control last exchanged, and whether it failed.
// Once an exchange has failed, the DDX_/DDV_ helpers that follow it in the same run do nothing.
class CDataExchange {
public:
    CDataExchange(CDialog* pDlgWnd, bool bSaveAndValidate);

    // Remembers the control for a failure report; nullptr when the dialog has no such control.
    QWidget* PrepareCtrl(int nId);
    QLineEdit* PrepareEditCtrl(int nId);
    // Marks the run failed and gives the last prepared control the focus, its text all selected.
    void Fail();

    bool m_bSaveAndValidate;
    bool m_bFailed = false;
    CDialog* m_pDlgWnd;
    int m_idLastControl = 0;
    bool m_bEditLastControl = false;
};

class CDialog : public QDialog {
    Q_OBJECT
public:
    // Builds the widgets of template nIDTemplate at once; without a parent the dialog is owned
    // (centred over, kept in front of) the active window or the main window when it opens.
    explicit CDialog(int nIDTemplate, QWidget* pParent = nullptr);
    // The same, but with bDeferControls the widgets are built only when the dialog first opens (or
    // a control is first asked for): for dialogs that live as long as the window and open seldom.
    CDialog(int nIDTemplate, QWidget* pParent, bool bDeferControls);
    ~CDialog() override;

    // Runs the dialog modally: IDOK or IDCANCEL, -1 when it cannot be created (no such
    // template) or is already open.
    virtual int DoModal();
    // false: members to controls; true: controls to members, with validation. Returns false
    // when the exchange failed (the user was told, the offending control has the focus).
    bool UpdateData(bool bSaveAndValidate = true);

    // These build the controls first if they are not built yet.
    QWidget* GetDlgItem(int nId) const;
    QAbstractButton* GetButton(int nId) const;
    CTemplateWidgets& GetTemplateWidgets();
    const CTemplateWidgets& GetTemplateWidgets() const;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    // Puts the members into the controls and the focus on the first tab stop (the default
    // button in our templates). Called each time the dialog opens.
    virtual bool OnInitDialog();
    // The OK button and Enter: read and validate; the dialog ends with IDOK only if that succeeds.
    virtual void OnOK();
    // The Cancel button, Esc and the close box: ends with IDCANCEL, members untouched.
    virtual void OnCancel();
    void EndDialog(int nResult);

    // QDialog's own paths (Enter via the default button, Esc, the close box) lead to OnOK/OnCancel.
    void accept() override;
    void reject() override;

private:
    // Builds the template's widgets and wires OK and Cancel, once.
    void CreateControls();
    QWidget* FindOwner() const;
    void CentreOver(QWidget* pOwner);

    const CDialogTemplate* m_pTemplate = nullptr;
    CTemplateWidgets m_widgets;
};

// Radio group from nIDFirst to the next WS_GROUP control: position of the checked button,
// -1 when none is checked; in the other direction, none is checked for a value outside the group.
void DDX_Radio(CDataExchange* pDX, int nIDFirst, int& value);
// Unsigned decimal text, no separators. A text that is no unsigned 32-bit number fails with
// "Please enter an unsigned integer.".
void DDX_Text(CDataExchange* pDX, int nId, uint32_t& value);
// On saving, fails with "Please enter an integer between <min> and <max>." when value is outside.
void DDV_MinMaxUInt(CDataExchange* pDX, uint32_t value, uint32_t minVal, uint32_t maxVal);
