# media_scan
