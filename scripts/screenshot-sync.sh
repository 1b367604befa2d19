#!/usr/bin/env bash
# Takes pictures of the Manage Google Accounts and Sync Results dialogs, and of a
# CardDAV run's progress in the status bar, under a virtual X display:
#   bash scripts/screenshot-sync.sh [FOLDER]   (default docs/)
bash "$(dirname "$0")/screenshot.sh" --sync-dialogs "$@"
exec bash "$(dirname "$0")/screenshot.sh" --carddav-sync "$@"
