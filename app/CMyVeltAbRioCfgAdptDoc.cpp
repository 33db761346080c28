/*
 * Wires the document state to the host, model and CurTpl that the frame must already provide when
 * this constructor runs.
 */
#include "CMyVeltAbRioCfgAdptDoc.h"

#include "CMainFrame.h"

CMyVeltAbRioCfgAdptDoc::CMyVeltAbRioCfgAdptDoc(CMainFrame& frame, velt::StartupSettings& settings,
                                               velt::RecentFileList& recent)
    : state_(frame.Host(), frame.Model(), settings, frame.CurTpl(), recent) {}
