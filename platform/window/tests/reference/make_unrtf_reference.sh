#!/bin/sh
# Reads the rich-text file the control writes (sample.rtf, checked byte for
# byte by RichEditTest) with unrtf, an independent reader, and keeps what it
# saw: the paragraphs as text and the bold runs and colours as HTML.
set -eu
cd "$(dirname "$0")"
unrtf --text sample.rtf > sample.unrtf.txt
unrtf --html sample.rtf > sample.unrtf.html
