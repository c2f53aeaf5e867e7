"""Where the Cratewright GUI tests find the form's controls and windows."""

# Client-area places of the form's controls.
TITLE_FIELD = (190, 13)
YEAR_FIELD = (105, 43)
COMPANY_FIELD = (190, 71)
CATEGORY_LIST = (190, 103)
SUBCATEGORY_LIST = (190, 133)
TRAINER_FIELD = (105, 161)
DISKS_FIELD = (105, 191)
SONG_FIELD = (105, 221)
CANVAS = (5, 240)
ATTACH_COVER = (55, 460)
ATTACH_SID = (55, 490)
ATTACH_DISK1 = (55, 550)
ATTACH_DISK2 = (55, 580)
ATTACH_SNAPSHOT = (55, 610)
CREATE_ARCHIVE = (102, 640)
RESET_ALL = (267, 640)

# Window names: the form, its file dialog (GTK names it after the program)
# and its message box.
FORM_NAME = r"^Cratewright 0\.1$"
DIALOG_NAME = "^Cratewright$"
MESSAGE_NAME = "^Tarnwick Application$"
