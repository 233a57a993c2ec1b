"""The rows that callers of the catalogues rely on. The generator refuses a row list that changes one of them."""

# Each line: the value ("-" where only the name is fixed), the name, and the files of the icon where they are fixed.
ICONS = """
3 ANALYSIS_ELABORATION
14 BACK
15 BACK_ANNOTATE
17 BIDIR_GROUP_LARGE :/icons/svg/vexq_bidir_group.svg
18 BIDIR_GROUP_SMALL :/icons/svg/vexq_bidir_group.svg
21 BIRDS_EYE_VIEW :/icons/svg/vexq_birds_eye_view.svg
- BRENVOX :/icons/svg/vexq_brenvox_big.svg
29 C_FILE
30 CENTER_WAVEFORM_ON_TRIGGER
39 CLOSE_PANE :icons/svg/vexq_close_pane.svg
40 CLOSED_FOLDER :/icons/svg/vexq_closed_folder.svg
- COPY
- CPP_FILE
- CPP_INC_FILE
59 CUT
- DELETE
- DESIGN_UNITS :/icons/svg/vexq_du.svg
- DESIGN_UNITS_BLOCK
- DESIGN_UNITS_DIAGRAM
- DESIGN_UNITS_EDIF
- DESIGN_UNITS_FILE :/icons/svg/vexq_design_units.svg
- DESIGN_UNITS_GRAPHIC
- DESIGN_UNITS_SV
- DESIGN_UNITS_SYM
- DESIGN_UNITS_TEXT
- DESIGN_UNITS_V
- DESIGN_UNITS_VHD :/icons/svg/vexq_du_vhd.svg
- DESIGN_UNITS_VZM
- DESIGN_UNITS_ZDV :/icons/svg/vexq_du_zdv.svg
91 DIALOG_BOX :/icons/svg/vexq_dialog_box.svg
99 EMPTY :/icons/svg/vexq_empty.svg
103 EXCLAMATION_POINT :/icons/svg/vexq_exclamation_point.svg
- FENDREL
108 FILTER :/icons/svg/vexq_filter.svg
- FIND
155 FLAT_FOLDER :/icons/svg/vexq_closed_folder.svg
- FLAT_HELP :/icons/svg/vexq_help.svg
189 FLAT_SHOW_IO_BANKS :/icons/svg/vexq_show_io_bank.svg
- FLAT_SMALL_DOT :/icons/svg/vexq_small_dot.svg
192 FLAT_STATUS :/icons/flat/vexq_status.png
208 FLOAT_DOCKWIDGET :/icons/svg/vexq_float_dockwidget.svg
- GENERIC_FILE
242 GOTO :/icons/svg/vexq_goto.svg
243 GOTO_BOTTOM :/icons/svg/vexq_goto_bottom.svg
244 GOTO_BOTTOM_LEFT :/icons/svg/vexq_goto_bottom_left.svg
245 GOTO_BOTTOM_RIGHT :/icons/svg/vexq_goto_bottom_right.svg
246 GOTO_LEFT :/icons/svg/vexq_goto_left.svg
249 GOTO_TOP :/icons/svg/vexq_goto_top.svg
250 GOTO_TOP_LEFT :/icons/svg/vexq_goto_top_left.svg
251 GOTO_TOP_RIGHT :/icons/svg/vexq_goto_top_right.svg
252 GRAY_X :/icons/svg/vexq_gray_x.svg
253 GREEN_CHECK :/icons/svg/vexq_green_check.svg
255 HELP :/icons/svg/vexq_help.svg
- INC_FILE
- LARGE_DOT :/icons/svg/vexq_small_dot.svg
- MAGNIFYING_TOOL
341 MENU :/icons/svg/vexq_menu.svg
342 MENU_DOCKWIDGET :/icons/svg/vexq_menu_dockwidget.svg
356 NEW
393 OBJECT_ARITHMETIC_LEFT_SHIFT :icons/vexq_object_arithmetic_left_shift.png
399 OBJECT_BROWSER :/icons/svg/vexq_object_browser.svg
453 OBJECT_SIGNED_VARIABLE_GREATER_THAN_OR_EQUAL_TO
- OPEN
- PAN_TOOL
- PASTE
- PRINT
535 PUSHPIN :/icons/svg/vexq_pushpin_up.svg :/icons/svg/vexq_pushpin_down.svg
536 PUSHPIN_DOCKWIDGET :/icons/svg/vexq_pushpin_up_dockwidget.svg :/icons/svg/vexq_pushpin_down_dockwidget.svg
541 QUESTION_MARK :/icons/svg/vexq_question_mark.svg
544 RED_X :/icons/svg/vexq_red_x.svg
- REDO
- RTL_SDC_FILE
569 RUN_TCL_SCRIPT_1 :/icons/svg/vexq_tcl_script_1.svg
570 RUN_TCL_SCRIPT_10 :/icons/svg/vexq_tcl_script_10.svg
571 RUN_TCL_SCRIPT_2 :/icons/svg/vexq_tcl_script_2.svg
572 RUN_TCL_SCRIPT_3 :/icons/svg/vexq_tcl_script_3.svg
573 RUN_TCL_SCRIPT_4 :/icons/svg/vexq_tcl_script_4.svg
574 RUN_TCL_SCRIPT_5 :/icons/svg/vexq_tcl_script_5.svg
575 RUN_TCL_SCRIPT_6 :/icons/svg/vexq_tcl_script_6.svg
576 RUN_TCL_SCRIPT_7 :/icons/svg/vexq_tcl_script_7.svg
577 RUN_TCL_SCRIPT_8 :/icons/svg/vexq_tcl_script_8.svg
578 RUN_TCL_SCRIPT_9 :/icons/svg/vexq_tcl_script_9.svg
- SAVE
- SDC_ENTITY
- SDC_FILE
586 SEARCH_DOCKWIDGET :/icons/svg/vexq_search_dockwidget.svg
633 SHOW_IO_BANK :icons/svg/vexq_show_io_bank.svg
642 SMALL_DOT :/icons/svg/vexq_small_dot.svg
- TCL_CONTINUE_PROMPT :/icons/svg/vexq_msg_tcl_cont_prompt.svg
- TCL_PROMPT :/icons/svg/vexq_msg_tcl_prompt.svg
- TOGGLE_HIERARHCY :/icons/svg/vexq_show_hierarchy.svg
746 TREE_VIEW_FILTER_OPTION :/icons/svg/vexq_tree_view_filter_option.svg
- UNDO
- WILDCARD_LARGE :/icons/svg/vexq_wildcard.svg
- WILDCARD_SMALL :/icons/svg/vexq_wildcard.svg
- WORLD
- ZOOM
- ZOOM_FIT
- ZOOM_IN
- ZOOM_OUT
- ZOOM_SELECTION
784 ZOOM_TOOL :/icons/svg/vexq_zoom_tool.svg
"""

# Each line: the value ("-" where only the name is fixed), the name, then "| column=text" for each fixed cell, as
# actions.csv writes it. Every other cell is free.
ACTIONS = """
1 ABOUT_BRENVOX
- ADD_SIM_PROBES | menu_text=Add S&imulation Probes... (beta)
9 ADVANCED_TRIGGER_OBJECT_APPEND | menu_text=&Append... | shortcut=A
11 ADVANCED_TRIGGER_OBJECT_COLLAPSE | menu_text=C&ollapse | shortcut=Shift+Right Arrow
16 ADVANCED_TRIGGER_OBJECT_MOVE_UP | shortcut=Shift+Up Arrow
17 ADVANCED_TRIGGER_OBJECT_PROPERTIES | menu_text=&Properties | shortcut=Alt+Enter
- ANALYSIS_ELABORATION | menu_text=Start Analysis && &Elaboration
- AREA_SELECTION_TOOL | checkable=on
37 ASSIGNMENT_TG
38 ASSIGN_LOGIC_LOCATION
47 BIRDS_EYE_VIEW | menu_text=Bird's Eye View | status_tip=Toggles the bird's eye view on and off | shortcut= | icon=BIRDS_EYE_VIEW | checkable=
- BRENVOX_HELP | menu_text=&Help Topics | status_tip=Displays program help topics | tool_tip=Help Topics | shortcut= | icon=HELP
65 CLOSE | menu_text=&Close | shortcut=Ctrl+F4
77 COPY | shortcut=<Copy> | icon=COPY
118 CUT | shortcut=<Cut> | icon=CUT
127 DELETE | shortcut=<Delete> | icon=DELETE
129 DELETE_CLOCK_ASSIGNMENT | shortcut=<Delete> | icon=
131 DELETE_REGION | shortcut=<Delete> | icon=
132 DELETE_SELECTED_CHANGES | shortcut=<Delete> | icon=
- DUMP_ALL_TCL | status_tip=Export all changes as ...
- DUMP_RELATED_TCL | menu_text=E&xport Selected && Related Changes As...
158 EXIT | menu_text=E&xit | shortcut=Alt+F4
- EXPORT | menu_text=Export&...
- EXPORT_ALL_ECO_FOR_MIGRATION | menu_text=Export All As Tcl Script for Migrated Revision ...
185 FIND | shortcut=<Find> | icon=FIND
186 FIND_NEXT | menu_text=Find Ne&xt | shortcut=F3
187 FIND_PREVIOUS | menu_text=Find P&revious | shortcut=Shift+F3
- FULLSCREEN | checkable=on
224 GOTO | menu_text=&Go To... | shortcut=Ctrl+G
- GREEN_CHECK | menu_text=Yes | status_tip=Yes
231 GROUP_TRIGGER_COMPARISON | menu_text=Compare... | status_tip= | checkable=on
242 HELP | shortcut=<HelpContents> | icon=
287 LOCATE_IN_BELMORA
288 LOCATE_IN_KESTRIN
289 LOCATE_IN_GALLIMOR
290 LOCATE_IN_WENDLE
291 LOCATE_IN_HAMBREL
292 LOCATE_IN_LUSKEN
293 LOCATE_IN_CORLITH
294 LOCATE_IN_KEBLIN
295 LOCATE_IN_PELLOW
296 LOCATE_IN_SARNOW
297 LOCATE_IN_ASHCOT
298 LOCATE_IN_TOLLARD
299 LOCATE_IN_GLIMMET
309 MAGNIFYING_TOOL | menu_text=Magnifying Glass Tool | status_tip=Click to magnify area under the pointer | shortcut= | icon=MAGNIFYING_TOOL | checkable=on
323 NEW | shortcut=<New> | icon=NEW
410 OPEN | shortcut=<Open> | icon=OPEN
419 PAN_TOOL | menu_text=Hand Tool | status_tip=Grab the document to pan side to side or up and down | shortcut= | icon=PAN_TOOL | checkable=on
420 PASTE | shortcut=<Paste> | icon=PASTE
444 PRINT | shortcut=<Print> | icon=PRINT
479 REDO | shortcut=<Redo> | icon=REDO
- RED_X | menu_text=No | status_tip=No
- RELEASE_NOTES_WEB_PAGE | icon=WORLD
495 REPLACE | menu_text=R&eplace... | shortcut=Ctrl+H
502 REVERT_TIMING_LABLES | menu_text=Revert Timing Labels
503 REVISION
504 REVISIONS_MANAGER
525 RUN_TCL_SCRIPT | menu_text= | status_tip=Run Tcl command and arguments
526 SAVE | shortcut=<Save> | icon=SAVE
538 SELECTION_TOOL | checkable=on
539 SELECT_ALL | shortcut=<SelectAll> | icon=
546 SEPARATOR | menu_text=<Separator> | status_tip=<Separator>
- SHOW_IO_12_LANE
611 SHOW_PCIE_CORE_PIN_X1 | menu_text=x&1 Lanes
612 SHOW_PCIE_CORE_PIN_X16
613 SHOW_PCIE_CORE_PIN_X2
614 SHOW_PCIE_CORE_PIN_X4
615 SHOW_PCIE_CORE_PIN_X8
- SPLIT_WINDOW | checkable=on
698 TCL_CONSOLE | menu_text=&Tcl Console | shortcut=Alt+2
724 TOGGLE_HIERARCHY_MODE | menu_text=Show Hierarchy Display | shortcut=Ctrl+H
- TRAINING_WEB_PAGE | icon=WORLD
731 UNDO | shortcut=<Undo> | icon=UNDO
- WAVEFORM_ZOOM_IN | status_tip=Zooms in to increase the scale of objects displayed | shortcut=Ctrl+Space
- WHATS_NEW | icon=WORLD
761 WRAG_MSG_TEXT
765 ZOOM | menu_text=&Zoom... | status_tip=Control how large the file contents appear on screen | shortcut= | icon=ZOOM | checkable=
766 ZOOM_FIT | menu_text=&Fit in Window | status_tip=Changes the display scale to fit the entire view into the current window | shortcut=Ctrl+Alt+W | icon=ZOOM_FIT | checkable=
767 ZOOM_IN | menu_text=Zoom &In | status_tip=Zooms in to increase the scale of objects displayed | shortcut=Ctrl+Space | icon=ZOOM_IN | checkable=
768 ZOOM_OUT | menu_text=Zoom &Out | status_tip=Zooms out to decrease the scale of objects displayed | shortcut=Ctrl+Shift+Space | icon=ZOOM_OUT | checkable=
769 ZOOM_SELECTION | menu_text=Fit Selection in Window | status_tip=Changes the display scale to fit the selection into the current window | shortcut=Ctrl+Shift+W | icon=ZOOM_SELECTION | checkable=off
770 ZOOM_TOOL | menu_text=Zoom Tool | status_tip=Zooms in and out. Hold Shift to zoom out. | shortcut= | icon=ZOOM_TOOL | checkable=on
"""
