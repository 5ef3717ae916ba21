"""The Python module over the engine library: the same bytes as trimlet, its
own exception with the engine's words, and calls from several threads."""

import concurrent.futures
import ctypes
import os
import subprocess
from pathlib import Path

import pytest

import trimlet

BIN_DIR = Path(os.environ["TRIMLET_LIBRARY"]).parent
CORPUS = Path(os.environ["TRIMLET_CORPUS_DIR"])
PAGES = sorted(CORPUS.glob("*.html"))
# Continuous integration (CI set, as CI services do) has the corpus.
IN_CI = os.environ.get("CI", "") not in ("", "0", "false")
KEEPING = ('<Trimlet><DeleteComments value="0"/><DeleteQuotesFromValues value="0"/>'
           '<ChangeTags><tag source="b" dest="strong"/></ChangeTags></Trimlet>')


def needs_corpus():
    """Skips a test that reads the corpus in a clone without it; fails it in CI."""
    if not PAGES:
        (pytest.fail if IN_CI else pytest.skip)(f"no web pages in {CORPUS}")


def trimlet_output(page: bytes, config: Path) -> bytes:
    """What the built command-line tool writes for a page."""
    run = subprocess.run([str(BIN_DIR / "trimlet"), "-q", "--config", str(config), "-"], input=page,
                         capture_output=True, check=True)
    return run.stdout


def test_text_in_text_out():
    assert trimlet.minify("<!DOCTYPE html><p>  two   words  </p>\n") == "<!DOCTYPE html><p> two words"
    assert trimlet.minify("<p>héllo   wörld — ✓</p>") == "<p>héllo wörld — ✓</p>"


def test_bytes_in_bytes_out():
    assert trimlet.minify(b"<!DOCTYPE html><p>  two   words  </p>\n") == b"<!DOCTYPE html><p> two words"
    assert trimlet.minify(bytearray(b"<p>  a</p>")) == b"<p> a</p>"
    assert trimlet.minify(b"") == b""
    assert trimlet.minify("") == ""


@pytest.mark.parametrize("page", PAGES[:8] or [CORPUS], ids=lambda p: p.name)
def test_corpus_pages_as_trimlet_writes_them(page, tmp_path):
    needs_corpus()
    original = page.read_bytes()
    keeping = tmp_path / "keeping.xml"
    keeping.write_text(KEEPING)
    assert trimlet.minify(original) == trimlet_output(original, BIN_DIR / "cfg.xml")
    assert trimlet.minify(original, str(keeping)) == trimlet_output(original, keeping)
    assert trimlet.minify(original, keeping) == trimlet_output(original, keeping)
    assert trimlet.minify(original, KEEPING) == trimlet_output(original, keeping)


def test_settings_change_the_result():
    page = "<p><b>x</b> <!-- note --> y</p>"
    assert "<!--" not in trimlet.minify(page)
    kept = trimlet.minify(page, "  \n" + KEEPING)
    assert "<!--note-->" in kept and "<strong>x</strong>" in kept


@pytest.mark.parametrize("html, config, code, words", [
    (b"<p>a\0b</p>", None, 3, "byte 0 at offset 4"),
    ("<p>a</p>", "/no/such/settings.xml", 2, "Cannot read XML file : /no/such/settings.xml"),
    ("<p>a</p>", "<Trimlet><DeleteComments", 2, "Error parsing XML"),
    ("<p>a</p>", '<Trimlet><TemplateDelimiters value="{{"/></Trimlet>', 2, '<TemplateDelimiters value="{{">'),
    ("<p>a</p>", '<Trimlet><OptionalTags value="no"/></Trimlet>', 2, '<OptionalTags value="no"> means nothing'),
    ("<p>a</p>", "<Trimlet/>\0", 1, "byte 0"),
])
def test_errors_carry_the_engines_words(html, config, code, words):
    with pytest.raises(trimlet.Error) as raised:
        trimlet.minify(html, config)
    assert words in str(raised.value)
    assert raised.value.code == code
    assert raised.value.name.startswith("TRIMLET_ERROR_")


@pytest.mark.parametrize("html, config", [(12, None), (None, None), ("<p>", 3), ("<p>", b"cfg.xml")])
def test_wrong_types_are_refused(html, config):
    with pytest.raises(TypeError):
        trimlet.minify(html, config)


def test_threads_give_the_serial_results():
    needs_corpus()
    configs = [None, str(BIN_DIR / "cfg.xml"), KEEPING, '<Trimlet><DeleteCRLF value="0"/></Trimlet>']
    pages = [p.read_bytes() for p in PAGES[:6]]
    jobs = [(page, config) for config in configs for page in pages] * 2
    serial = [trimlet.minify(page, config) for page, config in jobs]
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        parallel = list(pool.map(lambda job: trimlet.minify(*job), jobs))
    assert parallel == serial


def test_the_engine_runs_without_the_interpreter_lock():
    # ctypes releases the lock around calls into a CDLL (a PyDLL keeps it).
    library = trimlet._library()
    assert type(library) is ctypes.CDLL


def test_typed():
    assert (Path(trimlet.__file__).parent / "py.typed").is_file()


def test_partials_keep_their_end_unless_the_settings_say_otherwise():
    assert trimlet.minify("<p>Intro text</p>\n") == "<p>Intro text</p>\n"
    as_page = '<Trimlet><OptionalTags value="true"/><ReadFilesAs value="document"/></Trimlet>'
    assert trimlet.minify("<p>Intro text</p>\n", config=as_page) == "<p>Intro text"
