"""Where the Cratewright GUI tests find the form's controls and windows."""

# The form's text fields and lists, and the fields showing the attached
# files' names: x, y, width, height in the client area.
TITLE_FIELD = (80, 2, 220, 22)
YEAR_FIELD = (80, 32, 50, 22)
COMPANY_FIELD = (80, 60, 220, 22)
CATEGORY_LIST = (80, 92, 200, 22)
SUBCATEGORY_LIST = (80, 122, 200, 22)
TRAINER_FIELD = (80, 150, 50, 22)
DISKS_FIELD = (80, 180, 50, 22)
SONG_FIELD = (80, 210, 50, 22)
FIELDS_AND_LISTS = [TITLE_FIELD, YEAR_FIELD, COMPANY_FIELD, CATEGORY_LIST, SUBCATEGORY_LIST, TRAINER_FIELD,
                    DISKS_FIELD, SONG_FIELD]
ATTACHED_NAMES = [(110, 448, 215, 22), (110, 478, 215, 22), (110, 538, 215, 22), (110, 568, 215, 22),
                  (110, 598, 215, 22)]
# The cover canvas's top-left corner, and points on the buttons.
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


def centre(box):
    x, y, w, h = box
    return x + w // 2, y + h // 2
