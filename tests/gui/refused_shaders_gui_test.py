"""Where OpenGL refuses the drawing's shaders, both programs say why on
standard error, with GL's own reason. Corvinel then ends with code 1, as
when its window cannot open. Cratewright goes on: its cover canvas stays
black even with a cover attached, and it closes with code 0.

usage: refused_shaders_gui_test.py CASE PATH_TO_CORVINEL PATH_TO_CRATEWRIGHT
with CASE one of those in CASES: Mesa's settings that make GL refuse, and
the reason expected.
"""
import os
import re
import shlex
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import desktop  # noqa: E402
import cratewright_form as places  # noqa: E402

CASES = {
    # GLSL 1.00 alone: the shaders' version is refused as they compile.
    # Mesa's shader cache would put a cached shader's compile off to the link.
    "glsl_1_00": ({"MESA_GL_VERSION_OVERRIDE": "2.0", "MESA_GLSL_VERSION_OVERRIDE": "100",
                   "MESA_SHADER_CACHE_DISABLE": "true"},
                  r"OpenGL didn't compile the vertex shader: .*GLSL 1\.10 is not supported"),
    # No shaders at all before OpenGL 2.0.
    "gl_1_5": ({"MESA_GL_VERSION_OVERRIDE": "1.5"},
               r"OpenGL 2\.0 is needed for the drawing's shaders; this context offers 1\.5$"),
}
CANVAS_BOX = (places.CANVAS[0], places.CANVAS[1], places.CANVAS[0] + 320, places.CANVAS[1] + 200)
ALL_BLACK = ((0, 0), (0, 0), (0, 0))
WATCH = 2  # seconds the canvas is watched after the cover is attached: over a hundred paints


def start_keeping_errors(run, program, name):
    """Starts the program with its standard error in the file NAME-errors.txt
    of work; the process and that file's path."""
    errors = os.path.join(run.work, name + "-errors.txt")
    starter = os.path.join(run.work, name + ".sh")
    with open(starter, "w") as out:
        out.write("#!/bin/sh\nexec %s 2>%s\n" % (shlex.quote(program), shlex.quote(errors)))
    os.chmod(starter, 0o755)
    run.files_to_show.append(name + "-errors.txt")
    return run.start(starter, name + "-output.txt", name + "-audio.raw"), errors


def reason_line(errors, prefix, reason):
    return re.search("^" + re.escape(prefix) + reason, desktop.read_text(errors), re.MULTILINE)


def canvas_black(form):
    return desktop.window_shot(form).crop(CANVAS_BOX).getextrema() == ALL_BLACK


def main():
    case = sys.argv[1]
    corvinel, cratewright = (os.path.abspath(path) for path in sys.argv[2:4])
    settings, reason = CASES[case]
    os.environ.update(settings)
    with desktop.ProgramRun("refused_shaders_") as run:
        loader, errors = start_keeping_errors(run, corvinel, "corvinel")
        code = loader.wait(timeout=desktop.DEADLINE)
        assert code == 1, "Corvinel's exit code %s" % code
        assert reason_line(errors, "Corvinel: couldn't draw in its OpenGL window: ", reason), "no reason"

        app = os.path.join(run.work, "app")
        os.makedirs(app)
        shutil.copy2(cratewright, os.path.join(app, "Cratewright"))
        cover = os.path.join(run.work, "cover.png")
        subprocess.run(["convert", "-size", "160x100", "xc:#FF0000", "PNG24:" + cover], check=True,
                       timeout=desktop.DEADLINE)
        packer, errors = start_keeping_errors(run, os.path.join(app, "Cratewright"), "cratewright")
        form = desktop.wait_for_window("the form", places.FORM_NAME)
        # Said on the canvas's first paint, which clears it.
        prefix = "Cratewright: the cover canvas stays empty: "
        desktop.wait_for("the reason", lambda: reason_line(errors, prefix, reason))
        desktop.wait_for("the black canvas", lambda: canvas_black(form))

        dialog = desktop.click_for_window("the file dialog", form, *places.ATTACH_COVER, places.DIALOG_NAME)
        desktop.choose_typed_file(dialog, cover)
        end = time.monotonic() + WATCH
        while time.monotonic() < end:
            assert canvas_black(form), "the canvas shows more than black"
        assert desktop.read_text(errors).count(prefix) == 1, "the reason said more than once"
        assert desktop.end_with(packer, form, lambda: desktop.request_close(form)) == 0
    print("ok")


main()
