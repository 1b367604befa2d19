#!/usr/bin/env bash
# Takes pictures of the Accounts dialog (CardDAV and Google pages) and of the
# address book choice when adding a CardDAV account, under a virtual X display:
#   bash scripts/accounts-screenshots.sh [FOLDER]   (default docs/)
exec bash "$(dirname "$0")/screenshot.sh" --accounts-dialogs "$@"
